// Measures what the browser store keeps when the page or the browser goes away right after a
// save: for each kind of end, TRIALS saves (each one a set of the game's, one record, as Exit
// writes), each followed by that end and a new start, and for each which copies held it.
// Not part of make test (it takes minutes); its table is in docs/web-store.md.
//
// With --game each save is a whole saved game: level 1 by finger, a pair, Exit; kept means the
// new start's menu continues it with the same tiles.
//
// usage: node survival.js SITE_DIR [TRIALS] [--game]
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, browserPid, profilePids, sleep, Game, freshDir } = require('./driver');
const { PAGE, startFirstLevel, takePair, exitSaving, continueSaved } = require('./flows');

const site = path.resolve(process.argv[2] || '');
const trials = Number(process.argv[3] || 8);
const wholeGames = process.argv.includes('--game');

async function started(context, url, fresh) {
  const g = await Game.open(context, url, fresh);
  await g.waitLine(/^scene Menu: first frame/, 30000, 0);
  return g;
}

function seqOf(text) {
  const m = /^mahjong-drift settings 1\nseq (\d+)\n/.exec(text || '');
  return m ? Number(m[1]) : 0;
}

async function killBrowser(profile, context) {
  process.kill(browserPid(profile), 'SIGKILL');
  await context.close().catch(() => {});
  for (let i = 0; i < 50 && profilePids(profile).length; ++i) await sleep(100);
  for (const p of profilePids(profile)) process.kill(p, 'SIGKILL');
}

// Each end takes the page (and maybe the browser) away and hands back a started game.
const ENDS = {
  'reload': async (s) => { await s.g.page.reload(); s.g.lines = []; await s.g.waitLine(/^scene Menu: first frame/, 30000, 0); },
  'tab closed': async (s) => { await s.g.page.close(); s.g = await started(s.context, s.url, true); },
  'tab crashed': async (s) => {
    const crashed = new Promise((resolve) => s.g.page.once('crash', resolve));
    s.g.cdp.send('Page.crash').catch(() => {});
    await crashed;
    await s.g.page.close().catch(() => {});
    s.g = await started(s.context, s.url, true);
  },
  'browser killed at once': async (s) => { await killBrowser(s.profile, s.context); await relaunch(s); },
  'browser killed 1 s later': async (s) => { await sleep(1000); await killBrowser(s.profile, s.context); await relaunch(s); },
};

async function relaunch(s) {
  s.context = await launch(s.profile);
  s.g = await started(s.context, s.url);
}

async function main() {
  const host = await serve(site);
  const rows = [];
  for (const [name, end] of Object.entries(ENDS)) {
    const s = { profile: freshDir('md-survival-'), url: host.url + PAGE };
    s.context = await launch(s.profile);
    s.g = await started(s.context, s.url);
    const row = { name, game: 0, local: 0, indexed: 0 };
    // A saved game a trial: a fresh profile each, so the menu's first row is that game.
    for (let t = 1; t <= trials && wholeGames; ++t) {
      if (t > 1) {
        await s.context.close().catch(() => {});
        fs.rmSync(s.profile, { recursive: true, force: true });
        s.profile = freshDir('md-survival-');
        s.context = await launch(s.profile);
        s.g = await started(s.context, s.url);
      }
      await startFirstLevel(s.g);
      const tiles = await takePair(s.g);
      await exitSaving(s.g);
      await end(s);
      if (await continueSaved(s.g, tiles).then(() => true, () => false)) ++row.game;
    }
    for (let t = 1; t <= trials && !wholeGames; ++t) {
      await s.g.call('md_test_set_int', null, 'SurvivalProbe', t);
      const seq = await s.g.page.evaluate(() => Module.mdStore.written);
      await end(s);
      const kept = await s.g.call('md_test_get_int', 'number', 'SurvivalProbe');
      const copies = await s.g.page.evaluate(() => [Module.mdStore.local, Module.mdStore.indexed]);
      if (kept === t) ++row.game;
      if (seqOf(copies[0]) >= seq) ++row.local;
      if (seqOf(copies[1]) >= seq) ++row.indexed;
    }
    await s.context.close().catch(() => {});
    fs.rmSync(s.profile, { recursive: true, force: true });
    rows.push(row);
    console.log(wholeGames ? `| ${name} | ${row.game} of ${trials} |`
      : `| ${name} | ${row.game} of ${trials} | ${row.local} of ${trials} | ${row.indexed} of ${trials} |`);
  }
  host.cut();
}

console.log(wholeGames ? '| end right after Exit | saved game continued |\n|---|---|'
  : '| end right after the save | game kept it | localStorage held it | IndexedDB held it |\n|---|---|---|---|');
main().then(() => process.exit(0), (e) => { console.error(e); process.exit(1); });
