// The browser store in Debian's chromium, headless: a link cannot play the game against the
// player's saves (only the test page plays a script, on a store of its own); two tabs of the
// game keep each other's progress, with localStorage or without; and with both newest copies damaged the game starts from an
// earlier record, or from the lines that still read, and keeps a value that is not text as it was.
//
// usage: node store.test.js SITE_DIR TEST_SITE_DIR OUT_DIR   (screenshots go to OUT_DIR)
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, sleep, Game, freshDir } = require('./driver');
const { PAGE, check, toMenu, startFirstLevel, takePair, exitSaving, continueSaved, playMenu, SUB } = require('./flows');

const [site, testSite, out] = process.argv.slice(2).map((p) => path.resolve(p));
if (!site || !testSite || !out) {
  console.error('usage: node store.test.js SITE_DIR TEST_SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

const started = Date.now();
function step(what) { console.log(`${((Date.now() - started) / 1000).toFixed(1).padStart(6)} s  ${what}`); }

const LOCAL_KEY = 'mahjong-drift.settings';

// One request on the game's IndexedDB from the page: get, getAllKeys, put or delete.
function idb(g, op, key, value) {
  return g.page.evaluate(([op, key, value]) => new Promise((resolve, reject) => {
    const open = indexedDB.open('mahjong-drift', 1);
    open.onerror = () => reject(String(open.error));
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('settings', op === 'get' || op === 'getAllKeys' ? 'readonly' : 'readwrite');
      const os = tx.objectStore('settings');
      const r = op === 'put' ? os.put(value, key) : op === 'getAllKeys' ? os.getAllKeys() : os[op](key);
      tx.oncomplete = () => { db.close(); resolve(r.result); };
      tx.onerror = () => { db.close(); reject(String(tx.error)); };
    };
  }), [op, key, value]);
}

const local = (g) => g.page.evaluate((k) => localStorage.getItem(k), LOCAL_KEY);
const seqOf = (record) => Number((/^mahjong-drift settings 1\nseq (\d+)\n/.exec(record || '') || [0, -1])[1]);

// A set of the game's, as a player's action makes one, once IndexedDB has committed it.
async function setInt(g, key, value) {
  await g.call('md_test_set_int', null, key, value);
  const seq = await g.page.evaluate(() => Module.mdStore.written);
  for (let i = 0; i < 100 && (await g.page.evaluate(() => Module.mdStore.committed)) < seq; ++i) await sleep(50);
  return seq;
}
const getInt = (g, key) => g.call('md_test_get_int', 'number', key);

// A link must not rewrite the saves: the player's page ignores any script in its address (the
// test page on the same origin plays it, and leaves the page's store as it was).
async function noScriptFromALink(host) {
  const profile = freshDir('md-store-a-');
  const context = await launch(profile);
  const g = await Game.open(context, host.url + 'site/' + PAGE);
  await toMenu(g);
  await setInt(g, 'RunMaxLevel0', 5);
  await g.page.evaluate(() => navigator.serviceWorker.ready);  // the links load as a player's later visits do
  const before = await local(g);
  const beforeDb = await idb(g, 'get', 'record');
  // A script that plays a pair and exits, which saves a game into slot 0.
  const script = fs.readFileSync(path.join(__dirname, '../e2e/exit_after_pair.script'), 'utf8');
  let fetched = 0;
  await context.route('**/linked.script', (r) => { ++fetched; r.fulfill({ body: script }); });
  const links = [
    `script=data:text/plain,${encodeURIComponent(script)}`,
    `script=data:text/plain;base64,${Buffer.from(script).toString('base64')}`,
    'script=linked.script',
  ];
  for (const link of links) {
    g.lines = [];
    await g.page.goto(`${host.url}site/?${link}&fast=1&dpr=1&ads=1`);
    await toMenu(g);
    await g.waitLine(/^page: this page runs no script from its address/, 5000, 0);
    await sleep(1500);  // a script's first commands would have run by now
    const s = await g.state();
    check(s.scene === 'Menu', `${link.slice(0, 30)}: the page went to ${s.scene}`);
    check(await g.page.evaluate(() => window.mdExitStatus) === undefined, `${link.slice(0, 30)}: a script ran to its end`);
    check(await local(g) === before && await idb(g, 'get', 'record') === beforeDb, `${link.slice(0, 30)}: the store changed`);
  }
  check(fetched === 0, `the player's page fetched the linked script ${fetched} times`);
  await g.page.screenshot({ path: path.join(out, 'link-ignored.png') });
  step('the player\'s page ran none of three script links; the store is as it was');

  g.lines = [];
  await g.page.goto(`${host.url}test-site/?${links[0]}&fast=1&dpr=1&seed=7`);
  for (let i = 0; i < 600 && await g.page.evaluate(() => window.mdExitStatus) === undefined; ++i) await sleep(100);
  const status = await g.page.evaluate(() => window.mdExitStatus);
  check(status === 0, `the test page's scripted run ended with ${status}:\n  ${g.lines.slice(-8).join('\n  ')}`);
  check(g.lines.some((l) => l.startsWith('settings: a scripted run keeps its settings in memory')), 'no store of its own');
  check(await local(g) === before && await idb(g, 'get', 'record') === beforeDb, 'the test page\'s run wrote the page\'s store');
  g.lines = [];
  await g.page.goto(host.url + 'site/' + PAGE);
  await toMenu(g);
  check(await getInt(g, 'RunMaxLevel0') === 5 && await getInt(g, 'RecordLastCheck') === 0, 'the player\'s progress changed');
  step('the test page played the script (status 0) on a store of its own');
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Two tabs: the one left on the menu hears of the other's saved game, and its next write keeps
// it; the sequence never goes backwards.
async function twoTabs(host) {
  const profile = freshDir('md-store-b-');
  const context = await launch(profile);
  const a = await Game.open(context, host.url + 'site/' + PAGE);
  await toMenu(a);
  const b = await Game.open(context, host.url + 'site/' + PAGE, true);
  await toMenu(b);
  const first = seqOf(await local(a));

  await a.page.bringToFront();
  await startFirstLevel(a);
  const tiles = await takePair(a);
  const mark = a.lines.length;
  await exitSaving(a);
  await a.waitLine(/^settings: record \d+ committed to IndexedDB/, 10000, mark);
  const saved = await local(a);
  check(seqOf(saved) > first && /\ns RecordProgressVal\d /.test(saved), 'the saved game is not in the store');
  await b.waitLine(/^settings: took up record \d+ -> \d+, written by another tab$/, 5000, 0);
  for (let i = 0; i < 50 && await getInt(b, 'RecordLastCheck') < 90; ++i) await sleep(100);
  check(await getInt(b, 'RecordLastCheck') >= 90, 'tab B did not take up the saved game');
  step(`tab A saved a game (${tiles} tiles); tab B took up its record`);

  // The tab that sat on the menu changes one setting: the saved game stays.
  await b.page.bringToFront();
  await setInt(b, 'SelSound', 1);
  const after = await local(b);
  check(seqOf(after) > seqOf(saved), `the sequence went from ${seqOf(saved)} to ${seqOf(after)}`);
  const slot = /\ns (RecordProgressVal\d) (\S+)/.exec(saved);
  check(after.includes(`\ns ${slot[1]} ${slot[2]}\n`) && after.includes('\ni SelSound 1\n'), 'the write lost a tab\'s change');
  check(await idb(b, 'get', 'record') === after, 'IndexedDB holds another record');
  // B's menu offers A's game.
  await playMenu(b);
  check(await b.shown(`${SUB}/PbLoad`), 'the other tab\'s menu offers no saved game');
  await b.page.screenshot({ path: path.join(out, 'second-tab-menu.png') });

  // And tab A, reloaded, continues its game with the other tab's setting.
  a.lines = [];
  await a.page.bringToFront();
  await a.page.reload();
  await continueSaved(a, tiles);
  check(await getInt(a, 'SelSound') === 1, 'tab A lost tab B\'s setting');
  step(`tab B wrote record ${seqOf(after)} with A's saved game and its own setting; A continues the game`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// The saved games a record holds: tiles left in each, by slot.
function games(record) {
  const out = {};
  for (const m of record.matchAll(/^i RecordDateYY(\d) (\d+)$/gm)) {
    if (Number(m[2]) < 2020 || Number(m[2]) > 2299) continue;
    const tiles = new RegExp(`\\ns RecordProgressVal${m[1]} (\\S*)\\n`).exec(record);
    out[m[1]] = tiles ? [...tiles[1]].filter((c) => c !== '0').length : 0;
  }
  return out;
}

// Both tabs start a new game while the slots are empty, so both menus chose the same slot;
// each saves its own, and both games are kept.
async function twoNewGames(host) {
  const profile = freshDir('md-store-e-');
  const context = await launch(profile);
  const a = await Game.open(context, host.url + 'site/' + PAGE);
  await toMenu(a);
  const b = await Game.open(context, host.url + 'site/' + PAGE, true);
  await toMenu(b);
  await a.page.bringToFront();
  await startFirstLevel(a);
  const tilesA = await takePair(a);
  await b.page.bringToFront();  // tab A is hidden, and pauses: its game is saved
  await startFirstLevel(b);
  const tilesB = await takePair(b);
  await takePair(b);
  await exitSaving(b);
  await a.page.bringToFront();
  const mark = a.lines.length;
  await exitSaving(a);
  await a.waitLine(/^settings: record \d+ committed to IndexedDB/, 10000, mark);
  const kept = games(await local(a));
  const counts = Object.values(kept).sort((x, y) => x - y);
  check(JSON.stringify(counts) === JSON.stringify([tilesB - 2, tilesA].sort((x, y) => x - y)),
    `the saved games are ${JSON.stringify(kept)}; tab A saved ${tilesA} tiles, tab B ${tilesB - 2}`);
  await b.page.bringToFront();
  await b.until((s) => s.scene === 'Menu', 'tab B on its menu');
  await playMenu(b);
  await b.tapUi(`${SUB}/PbLoad`, () => b.shown(`${SUB}/ProgressPanel/Panel/PbProgress1`), 'two rows of saved games');
  await b.page.screenshot({ path: path.join(out, 'two-tabs-two-games.png') });
  step(`two tabs saved a new game each into the slot both menus chose: both kept ${JSON.stringify(kept)}`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Without localStorage (a browser that refuses it to the page) the tabs hear each other on
// their BroadcastChannel and IndexedDB alone keeps both tabs' changes.
async function twoTabsWithoutLocalStorage(host) {
  const profile = freshDir('md-store-d-');
  const context = await launch(profile);
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  const a = await Game.open(context, host.url + 'site/' + PAGE);
  await toMenu(a);
  const b = await Game.open(context, host.url + 'site/' + PAGE, true);
  await toMenu(b);
  check(a.lines.some((l) => l.startsWith('settings: localStorage cannot be used')), 'localStorage was not refused');
  await setInt(a, 'RunMaxLevel0', 6);
  await b.waitLine(/^settings: took up record \d+ -> \d+, written by another tab$/, 5000, 0);
  await setInt(b, 'RunMaxLevel1', 2);
  const record = await idb(b, 'get', 'record');
  check(record.includes('\ni RunMaxLevel0 6\n') && record.includes('\ni RunMaxLevel1 2\n'), `IndexedDB lost a tab's change:\n${record}`);
  check(await getInt(a, 'RunMaxLevel1') === 2, 'tab A did not hear of tab B\'s record');
  step(`without localStorage the tabs took up each other's records (IndexedDB record ${seqOf(record)})`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// Both newest copies damaged: an earlier record in IndexedDB; all damaged: the lines that still
// read; a value that is not text: kept aside as it was.
async function damagedCopies(host) {
  const profile = freshDir('md-store-c-');
  const context = await launch(profile);
  const g = await Game.open(context, host.url + 'site/' + PAGE);
  await toMenu(g);
  await setInt(g, 'RunMaxLevel0', 7);
  await setInt(g, 'RunMaxLevel1', 3);
  await setInt(g, 'SelStyle', 2);
  const newest = await idb(g, 'get', 'record');
  const older1 = await idb(g, 'get', 'record.older-1');
  check(seqOf(older1) === seqOf(newest) - 1 && seqOf(await idb(g, 'get', 'record.older-2')) === seqOf(newest) - 2,
    'IndexedDB keeps no earlier records');

  const restart = async () => {
    g.lines = [];
    await g.page.reload();
    await toMenu(g);
  };
  const changeByte = (text, at) => text.slice(0, at) + (text[at] === '7' ? '8' : '7') + text.slice(at + 1);

  // One changed value in IndexedDB's record, localStorage's cut short.
  await g.page.evaluate(([k, v]) => localStorage.setItem(k, v), [LOCAL_KEY, newest.slice(0, newest.length - 30)]);
  await idb(g, 'put', 'record', changeByte(newest, newest.indexOf('i RunMaxLevel0 ') + 15));
  await restart();
  await g.waitLine(new RegExp(`started on the earlier record ${seqOf(older1)} in IndexedDB$`), 2000, 0);
  check(await getInt(g, 'RunMaxLevel0') === 7 && await getInt(g, 'RunMaxLevel1') === 3, 'the earlier record was not used');
  await g.waitLine(/^menu notice: A damaged save file was set aside$/, 2000, 0);
  await g.page.screenshot({ path: path.join(out, 'damaged-notice.png') });
  const made = await local(g);
  check(seqOf(made) > seqOf(newest) || seqOf(made) === seqOf(older1) + 1, `the record was not made whole (${seqOf(made)})`);
  step(`both newest copies damaged: started from the earlier record ${seqOf(older1)}`);

  // Every copy damaged: the newest with a wrong checksum, the others cut.
  const whole = await local(g);
  await setInt(g, 'SelStyle', 3);
  const last = await local(g);
  await g.page.evaluate(([k, v]) => localStorage.setItem(k, v), [LOCAL_KEY, last.slice(0, 40)]);
  await idb(g, 'put', 'record', changeByte(last, last.length - 2));
  for (const k of ['record.older-1', 'record.older-2']) await idb(g, 'put', k, whole.slice(0, whole.length / 2));
  await restart();
  const line = await g.waitLine(/started on the \d+ lines that still read$/, 2000, 0);
  check(await getInt(g, 'RunMaxLevel0') === 7 && await getInt(g, 'RunMaxLevel1') === 3 && await getInt(g, 'SelStyle') === 3,
    `the lines that still read were not kept (${line})`);
  step('every copy damaged: ' + line.replace(/^.*; /, ''));

  // A value that is not text where the record should be.
  await g.page.evaluate((k) => localStorage.removeItem(k), LOCAL_KEY);
  for (const k of ['record.older-1', 'record.older-2']) await idb(g, 'delete', k);
  await idb(g, 'put', 'record', { level: 7, tiles: [1, 2] });
  await restart();
  const kept = await g.waitLine(/^settings: the copy in IndexedDB is damaged \(not text but an object\); kept it as "record\.damaged-[\d-]+"/, 2000, 0);
  const name = /kept it as "([^"]+)"/.exec(kept)[1];
  for (let i = 0; i < 20 && (await idb(g, 'get', name)) === undefined; ++i) await sleep(100);
  const aside = await idb(g, 'get', name);
  check(JSON.stringify(aside) === '{"level":7,"tiles":[1,2]}', `kept aside as ${JSON.stringify(aside)}`);
  await g.page.screenshot({ path: path.join(out, 'after-damage.png') });
  step(`a value that is not text was kept aside as it was, under ${name}`);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

async function main() {
  const host = await serve(site, { '/site/': site, '/test-site/': testSite });
  try {
    // One after the other: two tabs playing beside other pages make the fingers' timing loose.
    await twoTabs(host);
    await twoNewGames(host);
    await Promise.all([noScriptFromALink(host), damagedCopies(host), twoTabsWithoutLocalStorage(host)]);
  } finally {
    host.cut();
  }
}

main().then(() => {
  step('all passed');
  process.exit(0);
}, (e) => {
  console.error('FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
