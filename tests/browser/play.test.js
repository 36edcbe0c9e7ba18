// A player on a phone, in Debian's chromium, headless: on a first visit over a phone's network
// the menu draws with its title and every caption, a finger goes Play -> Easy -> level 1, turns
// the view, pinches it, turns, zooms and pauses it with a game controller, takes a free pair; Exit saves and a reload continues the saved game; the same after the whole browser is killed a second after
// Exit (on the way a screen reader's view: the menu's buttons named and pressed through the
// page, and the live region reading the pair taken, by finger and by keys); and with the
// network gone, the service worker starts the game and it plays.
//
// usage: node play.test.js SITE_DIR OUT_DIR [TEST_SITE_DIR]   (screenshots go to OUT_DIR; the
// test page, the site's sibling test-site/ by default, plays a pair taken by keys)
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { PHONE, PHONE_NETWORK, serve, launch, browserPid, profilePids, sleep, Game, pictureStats, inkShares, freshDir } = require('./driver');
const { PAGE, check, toMenu, playMenu, startFirstLevel, takePair, exitSaving, continueSaved } = require('./flows');

const [site, out, testSiteArg] = process.argv.slice(2).map((p) => path.resolve(p));
const testSite = testSiteArg || path.join(site || '.', '..', 'test-site');
if (!site || !out) {
  console.error('usage: node play.test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const started = Date.now();
function step(what) { console.log(`${((Date.now() - started) / 1000).toFixed(1).padStart(6)} s  ${what}`); }

async function menuDraws(context, g) {
  const png = await g.page.screenshot({ path: path.join(out, 'menu.png') });
  const title = await g.uiCentre('MenuGroup/Canvas/title');
  const stats = await pictureStats(context, png, { x: title.x - 90, y: title.y - 20, w: 180, h: 40, cssWidth: PHONE.width });
  check(stats.width === PHONE.width * 2 && stats.height === PHONE.height * 2, `screenshot is ${stats.width}x${stats.height}`);
  check(stats.colours > 200, `the menu looks blank (${stats.colours} colours)`);
  check(title.y < PHONE.height * 0.2 && Math.abs(title.x - PHONE.width / 2) < 20, `the title sits at ${title.x},${title.y}`);
  check(stats.redShare > 0.05 && stats.lumaSd > 25, `no title lettering where the title is (${JSON.stringify(stats)})`);
  return png;
}

// The names of the page's buttons for a screen reader, as the screen has them now.
function mirrored(g) {
  return g.page.evaluate(() => Array.from(document.querySelectorAll('#controls button')).map((b) => b.textContent));
}

// Presses the page's button of that name until ui shows (a press within a screen's lock-out
// after the last one is dropped, as a finger's is).
async function pressUntilShown(g, name, ui, label) {
  for (let i = 0; i < 50; ++i, await sleep(100)) {
    if (await g.shown(ui)) return;
    if (i % 10 === 0)
      await g.page.evaluate((n) => { const b = Array.from(document.querySelectorAll('#controls button')).find((e) => e.textContent === n); if (b) b.click(); }, name);
  }
  throw new Error(`${label}: not within 5 s`);
}

// A screen reader names the menu's buttons and presses them: the page mirrors each pressable
// control of the screen shown as a hidden button named as the player reads it, follows the
// screen when it changes, and a press on one presses the control.
async function menuForAScreenReader(g) {
  let names = [];
  for (let i = 0; i < 40 && !names.includes('Play'); ++i, await sleep(100)) names = await mirrored(g);
  for (const want of ['Play', 'How to play', 'Settings', 'Mahjong', 'Aquarium', 'Sound on'])
    check(names.includes(want), `the page names no "${want}" button (it has ${JSON.stringify(names)})`);
  const onMenu = names.length;
  const lang = await g.page.evaluate(() => document.getElementById('controls').lang);
  check(lang === 'en', `the buttons are marked as ${JSON.stringify(lang)}`);
  await pressUntilShown(g, 'Play', 'MenuGroup/Canvas/SubPanel/PbPlay0', 'the mode page after the page\'s Play button');
  for (let i = 0; i < 40 && !names.some((n) => /^Easy /.test(n)); ++i, await sleep(100)) names = await mirrored(g);
  check(names.some((n) => /^Easy \d+ levels/.test(n)) && names.includes('Back') && !names.includes('Play'),
    `on the mode page the page's buttons are ${JSON.stringify(names)}`);
  await pressUntilShown(g, 'Back', 'MenuGroup/Canvas/MainPanel/PbToSub', 'the main page after the page\'s Back button');
  return onMenu;
}

// What the game says lands in the page's polite live region: every sentence it held while
// the function ran.
async function liveRegionDuring(g, run) {
  const role = await g.page.evaluate(() => {
    const r = document.getElementById('said');
    window.mdSaid = [];
    new MutationObserver(() => { if (r.textContent) window.mdSaid.push(r.textContent); })
      .observe(r, { childList: true, characterData: true, subtree: true });
    return `${r.getAttribute('role')} ${r.getAttribute('aria-live')}`;
  });
  check(role === 'status polite', `the live region is "${role}"`);
  const result = await run();
  for (let i = 0; i < 30 && !(await g.page.evaluate(() => window.mdSaid.length)); ++i) await sleep(100);
  return { result, said: await g.page.evaluate(() => window.mdSaid) };
}

// A pair taken with the keyboard's tile cursor, read from the live region as a screen reader
// would: the test page plays keys-pair.script (real key presses through the game's input:
// the tile cursor walks to a free pair and Return takes each tile) while the page's region
// is watched from its first paint.
async function keyboardPairHeard() {
  const host = await serve(testSite, { '/browser/': __dirname });
  const profile = freshDir('md-browser-k-');
  const context = await launch(profile);
  try {
    await context.addInitScript(() => {
      window.mdSaid = [];
      document.addEventListener('DOMContentLoaded', () => {
        const r = document.getElementById('said');
        new MutationObserver(() => { if (r.textContent) window.mdSaid.push(r.textContent); })
          .observe(r, { childList: true, characterData: true, subtree: true });
      });
    });
    const g = await Game.open(context, `${host.url}?script=browser/keys-pair.script&dpr=1&seed=7`);
    for (let i = 0; i < 900 && await g.page.evaluate(() => window.mdExitStatus) === undefined; ++i) await sleep(100);
    const status = await g.page.evaluate(() => window.mdExitStatus);
    check(status === 0, `the keys' run ended with ${status}:\n  ${g.lines.slice(-8).join('\n  ')}`);
    const said = await g.page.evaluate(() => window.mdSaid);
    const tiles = said.filter((t) => /, (free|held)/.test(t));
    const pair = said.find((t) => /^Pair taken\. \d+ pairs left\. /.test(t));
    check(tiles.length > 0 && pair, `the live region read ${JSON.stringify(said.slice(-12))} while the keys took a pair`);
    return `${tiles.length} tiles under the cursor, then "${pair}"`;
  } finally {
    await context.close();
    host.cut();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Every caption the menu shows is in its tree and lettered in its picture; the renderer never
// gave up on its font.
async function captionsDrawn(context, g, png) {
  const texts = await g.texts();
  const shown = texts.map((t) => t.text);
  for (const want of ['Play', 'Mahjong', 'Fruit', 'Plant', 'Aquarium'])
    check(shown.includes(want), `the menu shows no "${want}" (texts: ${JSON.stringify(shown)})`);
  const onScreen = texts.filter((t) => t.w > 0 && t.h > 0 && t.x >= 0 && t.y >= 0 && t.x + t.w <= PHONE.width && t.y + t.h <= PHONE.height);
  const shares = await inkShares(context, png, onScreen, PHONE.width);
  const bare = onScreen.map((t, i) => [t.text, shares[i]]).filter(([, share]) => share < 0.06)
    .map(([text, share]) => `${text} (${share.toFixed(3)})`);
  check(bare.length === 0, `captions drawn without letters: ${bare.join(', ')}`);
  const gaveUp = g.lines.find((l) => /texts are not drawn/.test(l));
  check(!gaveUp, `the renderer said: ${gaveUp}`);
  return onScreen.length;
}

// A normal start says nothing wrong: no file missing, no warning or error of the page or the
// game. (Headless Chromium's software compositing reads each WebGL frame back, and its GL
// driver says so: the browser's own note, not the page's.)
function cleanConsole(g) {
  const problems = g.problems.filter((l) => !/GPU stall due to ReadPixels/.test(l))
    .concat(g.lines.filter((l) => /^page error/.test(l)));
  check(problems.length === 0, `the console on a normal start: ${JSON.stringify(problems)}`);
}

// A finger's place reaches the game with its fractions of a CSS pixel (a whole-pixel cut
// moves a tap by up to a device pixel or more, enough to take a tile's neighbour).
async function fingerKeepsFractions(g) {
  const at = { x: PHONE.width * 0.5 + 0.37, y: PHONE.height * 0.3 + 0.71 };
  await g.touch('touchStart', [at]);
  await sleep(100);
  const [x, y] = (await g.hook('md_test_pointer')).split(' ').map(Number);
  await g.touch('touchEnd', []);
  check(Math.abs(x - at.x) < 0.05 && Math.abs(y - at.y) < 0.05, `a finger at ${at.x},${at.y} reached the game at ${x},${y}`);
}

async function turnAndZoom(g) {
  const mid = { x: PHONE.width / 2, y: PHONE.height * 0.55 };
  const a = await g.camera();
  await g.drag({ x: mid.x - 110, y: mid.y }, { x: mid.x + 110, y: mid.y });
  await sleep(600);
  const b = await g.camera();
  const turn = Math.acos(Math.min(1, a.f[0] * b.f[0] + a.f[1] * b.f[1] + a.f[2] * b.f[2])) * 180 / Math.PI;
  check(turn > 5, `a drag turned the view by ${turn.toFixed(1)} degrees only`);
  await g.pinch(mid, 260, 70);
  await sleep(600);
  const c = await g.camera();
  check(c.d > b.d * 1.03, `pinching in moved the camera from ${b.d.toFixed(2)} to ${c.d.toFixed(2)} (should go out)`);
  step(`drag turned the view ${turn.toFixed(0)} degrees; pinch took the camera from ${b.d.toFixed(2)} to ${c.d.toFixed(2)}`);
}

// A game controller in the browser's standard layout, as navigator.getGamepads() gives it
// (headless Chromium has none: the page's own reading is fed a stand-in). The right stick
// turns the view, the right trigger zooms in, Start pauses and B plays on; unplugged, it
// leaves nothing held.
async function controllerPlays(g) {
  await g.page.evaluate(() => {
    const pad = { index: 0, connected: true, mapping: 'standard', id: 'stand-in', axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.mdPad = pad;
    window.mdPads = [pad];
    navigator.getGamepads = () => window.mdPads;
    window.dispatchEvent(new Event('gamepadconnected'));
  });
  const set = (f) => g.page.evaluate(f);
  const a = await g.camera();
  await set(() => { window.mdPad.axes[2] = 1; });
  await sleep(700);
  await set(() => { window.mdPad.axes[2] = 0; });
  await sleep(400);
  const b = await g.camera();
  const turn = Math.acos(Math.min(1, a.f[0] * b.f[0] + a.f[1] * b.f[1] + a.f[2] * b.f[2])) * 180 / Math.PI;
  check(turn > 5, `the right stick turned the view by ${turn.toFixed(1)} degrees only`);
  await set(() => { window.mdPad.buttons[7] = { pressed: true, value: 1 }; });
  await sleep(500);
  await set(() => { window.mdPad.buttons[7] = { pressed: false, value: 0 }; });
  await sleep(300);
  const c = await g.camera();
  check(c.d < b.d * 0.97, `the right trigger moved the camera from ${b.d.toFixed(2)} to ${c.d.toFixed(2)} (should come closer)`);
  const press = async (i) => {
    await g.page.evaluate((n) => { window.mdPad.buttons[n] = { pressed: true, value: 1 }; }, i);
    await sleep(150);
    await g.page.evaluate((n) => { window.mdPad.buttons[n] = { pressed: false, value: 0 }; }, i);
    await sleep(400);
  };
  const resume = 'UiPanel/PausePanel/Canvas/ButtonResume';
  await press(9);
  check(await g.shown(resume), 'Start did not pause the level');
  await press(1);
  check(!(await g.shown(resume)), 'B did not play on from the pause panel');
  // Held up and turning as the controller goes: once it is gone nothing turns on.
  await set(() => { window.mdPad.axes[1] = -1; window.mdPad.axes[2] = 1; });
  await sleep(200);
  await set(() => { window.mdPads = []; });
  await sleep(300);
  const d = await g.camera();
  await sleep(600);
  const e = await g.camera();
  const after = Math.acos(Math.min(1, d.f[0] * e.f[0] + d.f[1] * e.f[1] + d.f[2] * e.f[2])) * 180 / Math.PI;
  check(after < 2, `the view turned on ${after.toFixed(1)} degrees after the controller was unplugged`);
  step(`a controller turned the view ${turn.toFixed(0)} degrees, zoomed from ${b.d.toFixed(2)} to ${c.d.toFixed(2)}, paused and played on`);
}

// Nothing of the page lies over a control of the game, where it would take the finger: each
// pressable control's centre is the canvas's. Then Play answers a finger.
async function controlsUncovered(g, where) {
  const ui = JSON.parse(await g.hook('md_test_ui'));
  const covered = await g.page.evaluate((boxes) => boxes.filter((b) => {
    const e = document.elementFromPoint(b.x + b.w / 2, b.y + b.h / 2);
    return e && e.id !== 'canvas';
  }).map((b) => b.path), ui.filter((b) => b.pressable && b.w > 0 && b.h > 0));
  check(covered.length === 0, `${where}: the page covers ${covered.join(', ')}`);
}

// A phone held sideways: the menu's controls are the game's, and Play opens its panel.
async function landscapeMenu(site) {
  const host = await serve(site);
  const profile = freshDir('md-browser-l-');
  const context = await launch(profile, [], { width: 844, height: 390 });
  try {
    const g = current = await Game.open(context, host.url + PAGE);
    await toMenu(g);
    await sleep(500);
    await controlsUncovered(g, 'the menu held sideways');
    await playMenu(g);
  } finally {
    await context.close();
    host.cut();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function fps(g) {
  return g.page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const t0 = performance.now();
    function f() { if (performance.now() - t0 < 1000) { ++n; requestAnimationFrame(f); } else resolve(n); }
    requestAnimationFrame(f);
  }));
}

function cacheNames(g) { return g.page.evaluate(() => caches.keys()); }

// The first visit's worker, installed and active (ready alone may still be activating).
async function activated(g) {
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  for (let i = 0; i < 100; ++i) {
    if (await g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.active && r.active.state === 'activated'))) return;
    await sleep(100);
  }
  throw new Error('the service worker did not activate');
}

// A browser without WebGL 2 gets the reason and what to try in plain words, in the middle of
// the screen, never a blank canvas.
async function noWebGl2(site) {
  const host = await serve(site);
  const profile = freshDir('md-browser-d-');
  const context = await launch(profile, ['--disable-webgl2']);
  try {
    const g = await Game.open(context, host.url);
    await g.waitLine(/^display: this browser has no WebGL 2/, 20000, 0);
    const said = await g.page.evaluate(() => {
      const n = document.getElementById('note');
      const r = n.firstChild ? n.firstChild.getBoundingClientRect() : null;
      return { text: n.textContent, on: n.className, mid: r ? r.top + r.height / 2 : -1 };
    });
    await g.page.screenshot({ path: path.join(out, 'no-webgl2.png') });
    check(/cannot show the game/.test(said.text) && /hardware acceleration/.test(said.text) && !/WebGL/.test(said.text),
      `without WebGL 2 the page says ${JSON.stringify(said.text)}`);
    check(/sorry/.test(said.on) && said.mid > PHONE.height * 0.2 && said.mid < PHONE.height * 0.6, `the words are not in the middle (${JSON.stringify(said)})`);
  } finally {
    await context.close();
    host.cut();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A new version of the site: its worker waits while a page of the old one runs (which still
// gets the old files), and once that page is gone it takes over with its own cache alone.
async function newVersionReplacesOld() {
  const copy = freshDir('md-site-');
  fs.cpSync(site, copy, { recursive: true });
  const host = await serve(copy);
  const profile = freshDir('md-browser-c-');
  const context = await launch(profile);
  const g = await Game.open(context, host.url + PAGE);
  await toMenu(g);
  await activated(g);
  // A page of the old version, run by its worker.
  g.lines = [];
  await g.page.reload();
  await toMenu(g);
  check(await g.page.evaluate(() => !!navigator.serviceWorker.controller), 'the second load is not run by the worker');
  const [v1] = await cacheNames(g);

  const marker = '// the next version of the page';
  fs.appendFileSync(path.join(copy, 'page.js'), `\n${marker}\n`);
  execFileSync('/usr/bin/python3', [path.resolve(__dirname, '../../scripts/web-offline'), '--source',
    path.resolve(__dirname, '../..'), '--site', copy], { stdio: 'ignore' });
  await g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  for (let i = 0; i < 200 && !(await g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting))); ++i) await sleep(100);
  const waiting = await cacheNames(g);
  const v2 = waiting.find((n) => n !== v1);
  check(waiting.length === 2 && v2, `while the old page runs the caches are ${JSON.stringify(waiting)}`);
  const oldText = await g.page.evaluate(() => fetch('page.js').then((r) => r.text()));
  check(!oldText.includes(marker), 'a page of the old version was handed a file of the new one');
  let offer = '';
  for (let i = 0; i < 50 && !offer; ++i, await sleep(100))
    offer = await g.page.evaluate(() => { const u = document.getElementById('update'); return u.className === 'on' ? u.textContent : ''; });
  check(/A new version is ready.*Restart/.test(offer), `the waiting version is not offered to the player (${JSON.stringify(offer)})`);

  // The quick copy damaged meanwhile: the next start keeps it aside and believes IndexedDB.
  await g.page.evaluate(() => localStorage.setItem('mahjong-drift.settings', 'mahjong-drift settings 1\nseq 99\ncut sho'));
  await g.page.goto('about:blank');
  g.lines = [];
  await g.page.goto(host.url + PAGE);
  await toMenu(g);
  await g.waitLine(/^settings: the copy in localStorage is damaged \(line 3: .*\); kept it as "mahjong-drift\.settings\.damaged-\d{8}-\d{6}" and started on the copy in IndexedDB$/, 1000, 0);
  const said = g.lines.filter((l) => /the copy in localStorage is damaged/.test(l));
  check(said.length === 1, `the damaged copy is told of ${said.length} times: ${JSON.stringify(said)}`);
  const aside = await g.page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes('damaged')).map((k) => localStorage.getItem(k)));
  check(aside.length === 1 && aside[0].endsWith('cut sho'), `the damaged copy was not kept whole: ${JSON.stringify(aside)}`);
  for (let i = 0; i < 100 && (await cacheNames(g)).length > 1; ++i) await sleep(100);
  const after = await cacheNames(g);
  check(after.length === 1 && after[0] === v2, `after the old page went the caches are ${JSON.stringify(after)} (new ${v2})`);
  const newText = await g.page.evaluate(() => fetch('page.js').then((r) => r.text()));
  check(newText.includes(marker), 'the new version serves the old page.js');
  step(`a new version waited for the old page, then replaced ${v1} by ${v2}`);
  await context.close();
  host.cut();
  for (const p of [copy, profile]) fs.rmSync(p, { recursive: true, force: true });
}

async function main() {
  // Runs beside the rest: headless Chromium carries out an update asked for within a minute
  // of the first install only about a minute after that install.
  let versionFailure = null;
  const versions = newVersionReplacesOld().catch((e) => { versionFailure = e; });
  const host = await serve(site);

  // 1. A first visit over a phone's network: menu, level, view, pair, Exit, reload, continue.
  const profile = freshDir('md-browser-a-');
  let context = await launch(profile);
  // The screen is kept on in a level: the page's requests for a wake lock are counted.
  await context.addInitScript(() => {
    window.mdWakeLocks = 0;
    const lock = navigator.wakeLock;
    if (lock) { const ask = lock.request.bind(lock); lock.request = (type) => { window.mdWakeLocks += type === 'screen'; return ask(type); }; }
  });
  let g = current = await Game.open(context, host.url + PAGE, false, PHONE_NETWORK);
  await toMenu(g);
  const captions = await captionsDrawn(context, g, await menuDraws(context, g));
  await controlsUncovered(g, 'the menu');
  await fingerKeepsFractions(g);
  step(`over a phone's network the menu draws, title in place, ${captions} captions lettered`);
  await startFirstLevel(g);
  step('Play -> Easy -> level 1 by finger; frames a second: ' + await fps(g));
  check(await g.page.evaluate(() => window.mdWakeLocks) >= 1, 'the page did not ask to keep the screen on in the level');
  await turnAndZoom(g);
  await controllerPlays(g);
  const tiles = await takePair(g);
  await g.page.screenshot({ path: path.join(out, 'level.png') });
  step(`two taps took a pair: ${tiles} tiles left`);
  const mark = g.lines.length;
  await exitSaving(g);
  await g.waitLine(/^settings: record \d+ committed to IndexedDB/, 10000, mark);
  await g.page.reload();
  g.lines = [];
  await continueSaved(g, tiles);
  step('reloaded: the saved game continues');
  cleanConsole(g);
  await g.cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  // 2. The service worker, installed by the first visit, starts and plays the game offline.
  await activated(g);
  const caches = await g.page.evaluate(async () => {
    const names = await caches.keys();
    return Promise.all(names.map(async (n) => [n, (await (await caches.open(n)).keys()).length]));
  });
  check(caches.length === 1 && /^mahjong-drift-[0-9a-f]{16}$/.test(caches[0][0]) && caches[0][1] >= 8, `caches: ${JSON.stringify(caches)}`);
  host.cut();
  await context.setOffline(true);
  g.lines = [];
  await g.page.reload();
  await toMenu(g);
  await startFirstLevel(g);
  await takePair(g);
  step(`offline: the game started from ${caches[0][0]} and a pair was taken`);
  await context.close();

  // 3. The whole browser killed a second after Exit: the saved game is still there.
  const live = await serve(site);
  const profileB = freshDir('md-browser-b-');
  context = await launch(profileB);
  g = current = await Game.open(context, live.url + PAGE);
  await toMenu(g);
  const named = await menuForAScreenReader(g);
  step(`a screen reader finds the menu's ${named} buttons by name, and the page's Play and Back press them`);
  await startFirstLevel(g);
  // Here by finger; keyboardPairHeard takes one by keys.
  const { result: kept, said } = await liveRegionDuring(g, () => takePair(g));
  const news = said.find((t) => /^Pair taken\. \d+ pairs left\. /.test(t));
  check(news && news.includes(`${kept / 2} pairs left`), `the live region read ${JSON.stringify(said)} for a pair taken (${kept} tiles left)`);
  step(`the live region read "${news}"`);
  await exitSaving(g);
  await sleep(1000);
  const pid = browserPid(profileB);
  check(pid > 0, 'cannot find the browser process');
  process.kill(pid, 'SIGKILL');
  await context.close().catch(() => {});
  for (let i = 0; i < 50 && profilePids(profileB).length; ++i) await sleep(100);
  for (const p of profilePids(profileB)) process.kill(p, 'SIGKILL');
  step('browser killed 1 s after Exit');
  context = await launch(profileB);
  g = current = await Game.open(context, live.url + PAGE);
  await continueSaved(g, kept);
  step('restarted: the saved game continues');
  await context.close();
  live.cut();
  for (const p of [profile, profileB]) fs.rmSync(p, { recursive: true, force: true });

  await noWebGl2(site);
  step('without WebGL 2 the page says why and what to try');
  await landscapeMenu(site);
  step('held sideways, nothing of the page covers the menu and Play answers a finger');

  step(`by keys the live region read ${await keyboardPairHeard()}`);

  await versions;
  if (versionFailure) throw versionFailure;
}

let current = null;  // the game on screen, for a picture when something fails

main().then(() => {
  step('all passed');
  process.exit(0);
}, (e) => {
  console.error('FAILED: ' + (e && e.stack || e));
  const shot = current ? current.page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {}) : Promise.resolve();
  shot.then(() => process.exit(1));
});
