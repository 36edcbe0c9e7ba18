// What the browser tests share: the site served on 127.0.0.1 (and cut off at will), Debian's
// chromium launched headless on a phone-sized touch screen with a profile of its own, the
// game's log lines and test hooks, and a finger (and two) through the DevTools protocol.
'use strict';
const { chromium } = require('playwright-core');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const PHONE = { width: 390, height: 844 };
// The network the common mobile audits hold a page to: what a player on mobile data gets.
const PHONE_NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps --web installs it)');
}

const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);

// A static host, as any would serve the folder: gzip where the browser takes it, and a
// revalidation (ETag) answered with 304. cut() takes it off the network at once.
// mounts: more folders on the same origin, { '/test/': dir }.
function serve(root, mounts = {}) {
  const sockets = new Set();
  const zipped = new Map();
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://host').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const mount = Object.keys(mounts).find((m) => p.startsWith(m));
    const dir = mount ? mounts[mount] : root;
    if (mount) p = '/' + p.slice(mount.length);
    const file = path.join(dir, path.normalize(p));
    if (!file.startsWith(dir)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      const tag = '"' + crypto.createHash('sha1').update(body).digest('hex').slice(0, 16) + '"';
      const head = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: tag };
      if (req.headers['if-none-match'] === tag) { res.writeHead(304, head); res.end(); return; }
      if (COMPRESSED.has(path.extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        if (!zipped.has(tag)) zipped.set(tag, zlib.gzipSync(body, { level: 6 }));
        body = zipped.get(tag);
        head['Content-Encoding'] = 'gzip';
      }
      res.writeHead(200, head);
      res.end(body);
    });
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    cut() {
      server.close();
      for (const s of sockets) s.destroy();
    },
  })));
}

const isRoot = process.getuid?.() === 0;

// more: further switches, as '--disable-webgl2' for a browser without WebGL 2; viewport the
// screen's size in CSS pixels; options further context options, as { reducedMotion: 'reduce' }
// for a phone set to calm motion.
async function launch(profile, more = [], viewport = PHONE, options = {}) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', ...more];
  if (isRoot) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args, chromiumSandbox: !isRoot,
    viewport, screen: viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true, ...options,
  });
  return context;
}

// The browser's own process (not its renderers or helpers), found by the profile only it uses.
function browserPid(profile) {
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let cmd;
    try { cmd = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0'); } catch (e) { continue; }
    if (cmd.includes(`--user-data-dir=${profile}`) && !cmd.some((a) => a.startsWith('--type='))) return Number(entry);
  }
  return 0;
}

// Every process still holding the profile, by id: what is left once the browser was killed.
function profilePids(profile) {
  const pids = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0').includes(`--user-data-dir=${profile}`)) pids.push(Number(entry));
    } catch (e) { /* gone */ }
  }
  return pids;
}

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

// One page of the game with its log lines, hooks and fingers.
class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.problems = [];  // the console's warnings and errors
    this.waiters = [];
    page.on('console', (m) => {
      const text = m.text();
      this.lines.push(text);
      if (m.type() === 'error' || m.type() === 'warning') this.problems.push(text);
      if (process.env.MD_BROWSER_LOG) console.log('  | ' + text);
      this.waiters = this.waiters.filter((w) => !(w.re.test(text) && (w.resolve(text), true)));
    });
    page.on('pageerror', (e) => this.lines.push('page error: ' + e.message));
  }

  // network: conditions for Network.emulateNetworkConditions (PHONE_NETWORK), held from the
  // navigation on, reloads included.
  static async open(context, url, fresh = false, network = null) {
    const page = (!fresh && context.pages()[0]) || await context.newPage();
    const g = new Game(page);
    page.on('response', (r) => { if (r.status() >= 400) g.lines.push(`page error: ${r.status()} for ${r.url()}`); });
    g.cdp = await context.newCDPSession(page);
    if (network) {
      await g.cdp.send('Network.enable');
      await g.cdp.send('Network.emulateNetworkConditions', network);
    }
    await page.goto(url);
    return g;
  }

  // The shown texts with their boxes in CSS pixels (top left): [{x, y, w, h, text}].
  async texts() {
    const s = await this.hook('md_test_texts');
    return (s || '').split('\n').filter(Boolean).map((line) => {
      const [box, text] = line.split('\t');
      const [x, y, w, h] = box.split(' ').map(Number);
      return { x, y, w, h, text };
    });
  }

  // A log line matching re from now on (or already seen since mark), within ms.
  waitLine(re, ms, mark = this.lines.length) {
    const seen = this.lines.slice(mark).find((l) => re.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const w = { re, resolve };
      this.waiters.push(w);
      setTimeout(() => {
        this.waiters = this.waiters.filter((x) => x !== w);
        reject(new Error(`no log line ${re} within ${ms} ms; last lines:\n  ${this.lines.slice(-12).join('\n  ')}`));
      }, ms);
    });
  }

  // A test hook of the game (platform/web/TestHooks.h); null before the game runs.
  call(name, returns, ...args) {
    return this.page.evaluate(([n, r, a]) => {
      if (!window.Module || !Module.ccall || !Module.calledRun) return null;
      return Module.ccall(n, r, a.map((x) => typeof x), a);
    }, [name, returns, args]);
  }

  hook(name, ...args) { return this.call(name, 'string', ...args); }

  async state() {
    const s = await this.hook('md_test_state');
    return s ? JSON.parse(s) : {};
  }

  // Polls what(state) until it is truthy; returns its value.
  async until(what, label, ms = 20000) {
    const end = Date.now() + ms;
    let last;
    while (Date.now() < end) {
      last = await this.state();
      const v = what(last);
      if (v) return v;
      await sleep(100);
    }
    throw new Error(`${label}: not within ${ms} ms (scene ${last && last.scene})`);
  }

  async point(xy) {
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
    return { x: xy.x + box.x, y: xy.y + box.y };
  }

  async touch(type, points) {
    const touchPoints = [];
    for (let i = 0; i < points.length; ++i) touchPoints.push({ ...(await this.point(points[i])), id: i, radiusX: 4, radiusY: 4, force: 1 });
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
  }

  // A finger rests a moment, as a real one does: the game takes no release quicker than 0.1 s.
  async tap(p) {
    await this.touch('touchStart', [p]);
    await sleep(180);
    await this.touch('touchEnd', []);
  }

  async drag(from, to, ms = 600, steps = 12) {
    await this.touch('touchStart', [from]);
    for (let i = 1; i <= steps; ++i) {
      await sleep(ms / steps);
      await this.touch('touchMove', [{ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps }]);
    }
    await sleep(100);
    await this.touch('touchEnd', []);
  }

  async pinch(c, d0, d1, ms = 600, steps = 12) {
    const at = (d) => [{ x: c.x - d / 2, y: c.y }, { x: c.x + d / 2, y: c.y }];
    await this.touch('touchStart', at(d0));
    for (let i = 1; i <= steps; ++i) {
      await sleep(ms / steps);
      await this.touch('touchMove', at(d0 + (d1 - d0) * i / steps));
    }
    await sleep(100);
    await this.touch('touchEnd', []);
  }

  async uiCentre(ui, ms = 20000) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const s = await this.hook('md_test_ui_centre', ui);
      if (s) {
        const [x, y] = s.split(' ').map(Number);
        return { x, y };
      }
      await sleep(100);
    }
    throw new Error(`${ui} is not on screen within ${ms} ms (scene ${(await this.state()).scene})`);
  }

  // Taps a button until done(state) holds. A screen ignores buttons for a moment after it
  // acts (its lock-out), so a tap may pass unseen, as it does for a player, who taps again;
  // never once the button has left the screen, so no tap lands on the next one.
  async tapUi(ui, done, label, ms = 20000) {
    await this.tap(await this.uiCentre(ui));
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const wait = Date.now() + 1500;
      while (Date.now() < wait) {
        const s = await this.state();
        if (await done(s)) return s;
        await sleep(100);
      }
      const at = await this.hook('md_test_ui_centre', ui);
      if (at) {
        const [x, y] = at.split(' ').map(Number);
        await this.tap({ x, y });
      }
    }
    throw new Error(`${label}: not within ${ms} ms of tapping ${ui} (scene ${(await this.state()).scene})`);
  }

  async shown(ui) { return !!(await this.hook('md_test_ui_centre', ui)); }

  async camera() {
    const s = await this.hook('md_test_camera');
    if (!s) return null;
    const [fx, fy, fz, d] = s.split(' ').map(Number);
    return { f: [fx, fy, fz], d };
  }

  async freePair() {
    const s = await this.hook('md_test_free_pair');
    if (!s) return null;
    const v = s.split(' ').map(Number);
    return { first: { x: v[0], y: v[1] }, second: { x: v[2], y: v[3] }, firstTaken: v[4] === 1 };
  }
}

// Pixel figures of a screenshot, worked out in a blank page of the same browser.
async function pictureStats(context, png, rect) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ([data, r]) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const all = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      for (let i = 0; i < all.length; i += 4) colours.add((all[i] >> 4) << 8 | (all[i + 1] >> 4) << 4 | (all[i + 2] >> 4));
      const k = img.width / r.cssWidth;
      const part = g.getImageData(Math.round(r.x * k), Math.round(r.y * k), Math.round(r.w * k), Math.round(r.h * k)).data;
      let red = 0, sum = 0, sum2 = 0;
      const n = part.length / 4;
      for (let i = 0; i < part.length; i += 4) {
        const [R, G, B] = [part[i], part[i + 1], part[i + 2]];
        if (R > G + 60 && R > B + 60) ++red;
        const y = 0.3 * R + 0.59 * G + 0.11 * B;
        sum += y;
        sum2 += y * y;
      }
      return { colours: colours.size, redShare: red / n, lumaSd: Math.sqrt(sum2 / n - (sum / n) ** 2), width: img.width, height: img.height };
    }, [png.toString('base64'), rect]);
  } finally {
    await page.close();
  }
}

// For each box (CSS pixels) of a screenshot, the share of its pixels that stand out from
// its commonest colour: lettering over a button's plain face, nothing on a bare one.
async function inkShares(context, png, boxes, cssWidth) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ([data, bs, css]) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const k = img.width / css;
      return bs.map((b) => {
        const w = Math.max(1, Math.round(b.w * k)), h = Math.max(1, Math.round(b.h * k));
        const px = g.getImageData(Math.round(b.x * k), Math.round(b.y * k), w, h).data;
        const counts = new Map();
        for (let i = 0; i < px.length; i += 4) {
          const q = (px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4);
          counts.set(q, (counts.get(q) || 0) + 1);
        }
        let common = 0, best = -1;
        for (const [q, n] of counts) if (n > best) { best = n; common = q; }
        const [r0, g0, b0] = [(common >> 8) * 16 + 8, ((common >> 4) & 15) * 16 + 8, (common & 15) * 16 + 8];
        let ink = 0;
        for (let i = 0; i < px.length; i += 4)
          if (Math.abs(px[i] - r0) + Math.abs(px[i + 1] - g0) + Math.abs(px[i + 2] - b0) > 90) ++ink;
        return ink / (px.length / 4);
      });
    }, [png.toString('base64'), boxes, cssWidth]);
  } finally {
    await page.close();
  }
}

function freshDir(stem) { return fs.mkdtempSync(path.join(os.tmpdir(), stem)); }

module.exports = { PHONE, PHONE_NETWORK, serve, launch, browserPid, profilePids, sleep, Game, pictureStats, inkShares, freshDir };
