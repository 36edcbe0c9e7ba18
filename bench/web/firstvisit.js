// A new player's first visit over a phone's network, in headless Chromium: each run has a
// fresh profile and the network held to 1.6 Mbit/s down, 0.75 up, 150 ms (the common mobile
// audits' profile). Per run: the first paint that shows the game's name and the progress bar,
// the bytes on the wire before the menu's first frame, navigation to the menu's first frame
// (every caption drawn), to level 1 playable by finger (Play -> Easy -> level 1, its tiles
// textured), and a warm visit (the service worker's copy) to the menu.
//
// usage: node bench/web/firstvisit.js URL OUTDIR [--runs 5] [--loopback] [--shots]
// with playwright-core on NODE_PATH (tests/browser/node_modules) and Debian's chromium.
// --shots keeps screenshots of the first run at 0.5 s, 2 s and 5 s and of the menu.
'use strict';
const fs = require('fs');
const path = require('path');
const { PHONE_NETWORK, launch, sleep, Game, freshDir } = require('../../tests/browser/driver');
const { SUB, toMenu } = require('../../tests/browser/flows');

const url = process.argv[2];
const out = path.resolve(process.argv[3] || '.');
const arg = (name, d) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : d; };
const runs = Number(arg('--runs', 5));
const network = process.argv.includes('--loopback') ? null : PHONE_NETWORK;
fs.mkdirSync(out, { recursive: true });

function since(lines, re) {
  const l = lines.find((t) => re.test(t));
  return l ? Number(/(\d+) ms/.exec(l)[1]) : null;
}

async function one(run, shots) {
  const profile = freshDir('md-firstvisit-');
  const context = await launch(profile);
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    if (network) await cdp.send('Network.emulateNetworkConditions', network);
    let bytes = 0, menuSeen = false;
    cdp.on('Network.loadingFinished', (e) => { if (!menuSeen) bytes += e.encodedDataLength; });
    const g = new Game(page);
    g.cdp = cdp;
    const nav = Date.now();
    const going = page.goto(url);
    if (shots)
      for (const s of [0.5, 2, 5]) {
        await sleep(Math.max(0, s * 1000 - (Date.now() - nav)));
        await page.screenshot({ path: path.join(out, `first-visit-${s}s.png`) });
      }
    await going;
    await toMenu(g);
    menuSeen = true;
    const paint = await page.evaluate(() => {
      const p = performance.getEntriesByName('first-contentful-paint')[0];
      return p ? Math.round(p.startTime) : null;
    });
    const menuMs = since(g.lines, /^scene Menu: first frame/);
    const captionsOk = !g.lines.some((l) => /texts are not drawn/.test(l));
    if (shots) {
      await sleep(1000);
      await page.screenshot({ path: path.join(out, 'first-visit-menu.png') });
    }
    // A quick player: each button tapped as soon as it shows.
    await g.tapUi('MenuGroup/Canvas/MainPanel/PbToSub', () => g.shown(`${SUB}/PbPlay0`), 'Play', 60000);
    await g.tapUi(`${SUB}/PbPlay0`, (s) => s.scene === 'Level', 'Easy', 60000);
    await g.tapUi('UiPanel/Canvas/LvCell0/Button', (s) => s.scene === 'MainGame_UnderSea', 'level 1', 60000);
    await g.waitLine(/^scene MainGame_UnderSea: first frame/, 60000, 0);
    const levelMs = since(g.lines, /^scene MainGame_UnderSea: first frame/);
    if (shots) await page.screenshot({ path: path.join(out, 'first-visit-level.png') });
    // Warm: the same browser comes back once the offline copy is in.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.goto('about:blank');
    const g2 = await Game.open(context, url, true, network);
    await toMenu(g2);
    const warmMs = since(g2.lines, /^scene Menu: first frame/);
    return { run, paintMs: paint, bytesBeforeMenu: bytes, menuMs, captionsOk, levelMs, warmMenuMs: warmMs };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const all = [];
  for (let i = 0; i < runs; ++i) {
    const r = await one(i + 1, i === 0 && process.argv.includes('--shots'));
    console.log(JSON.stringify(r));
    all.push(r);
  }
  const median = (k) => { const v = all.map((r) => r[k]).sort((a, b) => a - b); return v[Math.floor(v.length / 2)]; };
  const worst = (k) => Math.max(...all.map((r) => r[k]));
  const keys = ['paintMs', 'bytesBeforeMenu', 'menuMs', 'levelMs', 'warmMenuMs'];
  console.log(JSON.stringify({ median: Object.fromEntries(keys.map((k) => [k, median(k)])), worst: Object.fromEntries(keys.map((k) => [k, worst(k)])) }));
}

main().catch((e) => { console.error(e); process.exit(1); });
