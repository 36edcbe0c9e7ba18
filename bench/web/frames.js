// A level's frames in headless Chromium, builds side by side: each run opens the level in a
// fresh browser for every build in turn (interleaved, so load from elsewhere on the machine
// falls on all alike), lets the opening shot settle, times the page's animation frames for
// four seconds and takes a screenshot.
//
//   node bench/web/frames.js OUTDIR NAME=URL [NAME=URL ...] [--runs 5] [--dpr 3]
//        [--viewports 844x390,390x844] [--script bench/web/hard200.script] [--page-dpr 3]
//
// with playwright-core on NODE_PATH and Debian's chromium. URL is a served test page, which
// plays a script from its address (build/web/test-site/ of make test, or a browser build
// configured with -DMD_WEB_SCRIPTS=ON; the site itself does not), through scripts/serve-web. Prints a table: per viewport and build, the frames timed and the
// median and p99 of the intervals between animation frames, pooled over the runs, and each
// run's median, with the canvas's size in pixels.
//
// --dpr is the phone's device-pixel ratio; --page-dpr, when given, overrides the page's own
// cap of canvas pixels per CSS pixel through its address (left out, the page caps it as it
// does for a player). A URL may carry page options of its own (…/test-site/?dpr=3), so one
// run can set the same build at two caps side by side.
'use strict';
const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? process.argv[i + 1] : fallback;
}

const SETTLE_MS = 4000;  // the level's build and its opening zoom
const FRAMES = 241;      // four seconds at 60 frames a second

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
}

async function run(url, viewport, dpr, pageDpr, scriptText, shot) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'md-chromium-'));
  const ctx = await chromium.launchPersistentContext(userDir, {
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    headless: true, args, viewport, hasTouch: true, deviceScaleFactor: dpr });
  try {
    const page = await ctx.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.route('**/bench-frames.script', (r) => r.fulfill({ body: scriptText }));
    const [base, query] = url.split(/\?(.*)/s);
    await page.goto(base.replace(/\/?$/, '/') + `?seed=7${pageDpr ? '&dpr=' + pageDpr : ''}${query ? '&' + query : ''}` +
      '&script=bench-frames.script');
    const deadline = Date.now() + 90000;
    while (!lines.some((l) => /scene MainGame_UnderSea: first frame/.test(l)) && Date.now() < deadline)
      await page.waitForTimeout(50);
    await page.waitForTimeout(SETTLE_MS);
    const stamps = await page.evaluate((n) => new Promise((done) => {
      const t = [];
      function tick(now) { t.push(now); if (t.length < n) requestAnimationFrame(tick); else done(t); }
      requestAnimationFrame(tick);
    }), FRAMES);
    const canvas = await page.evaluate(() => {
      const c = document.querySelector('canvas');
      return c ? `${c.width}×${c.height}` : '-';
    });
    await page.screenshot({ path: shot });
    return { canvas, intervals: stamps.slice(1).map((v, i) => v - stamps[i]) };
  } finally {
    await ctx.close();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
}

async function main() {
  const out = process.argv[2];
  const builds = process.argv.slice(3).filter((a, i, all) => a.includes('=') && !all[i - 1]?.startsWith('--'))
    .map((a) => a.split(/=(.*)/s).slice(0, 2));
  const runs = Number(option('runs', '5'));
  const dpr = Number(option('dpr', '3'));
  const pageDpr = option('page-dpr', '');
  const viewports = option('viewports', '844x390,390x844').split(',').map((v) => {
    const [width, height] = v.split('x').map(Number);
    return { width, height };
  });
  const scriptText = fs.readFileSync(option('script', path.join(__dirname, 'hard200.script')));
  fs.mkdirSync(out, { recursive: true });
  console.log('| viewport | build | canvas px | frames | median ms | p99 ms | median of each run, ms |');
  console.log('|---|---|---|---|---|---|---|');
  for (const vp of viewports) {
    const pooled = Object.fromEntries(builds.map(([n]) => [n, []]));
    const medians = Object.fromEntries(builds.map(([n]) => [n, []]));
    const canvases = Object.fromEntries(builds.map(([n]) => [n, new Set()]));
    for (let r = 0; r < runs; ++r)
      for (const [name, url] of builds) {
        const shot = path.join(out, `${name}-${vp.width}x${vp.height}-${r}.png`);
        const { canvas, intervals: d } = await run(url, vp, dpr, pageDpr, scriptText, shot);
        canvases[name].add(canvas);
        pooled[name].push(...d);
        const s = [...d].sort((a, b) => a - b);
        medians[name].push(s.length ? percentile(s, 0.5).toFixed(1) : '-');
      }
    for (const [name] of builds) {
      const s = pooled[name].sort((a, b) => a - b);
      const cell = (p) => (s.length ? percentile(s, p).toFixed(1) : '-');
      console.log(`| ${vp.width}×${vp.height} @${dpr} | ${name} | ${[...canvases[name]].join(' ')} | ${s.length} | ${cell(0.5)} | ${cell(0.99)} | ` +
        `${medians[name].join(' ')} |`);
    }
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
