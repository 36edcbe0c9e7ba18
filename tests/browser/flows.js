// A player's roads through the game by finger, shared by the browser test and the survival
// measurement: to the menu, into level 1, a pair, Exit, and a saved game continued.
'use strict';
const { sleep } = require('./driver');

function check(ok, what) { if (!ok) throw new Error(what); }

const SUB = 'MenuGroup/Canvas/SubPanel';
// The browser draws at a phone's two device pixels per CSS pixel; the game's canvas is held to
// one (its own setting), which software GL fills several times faster. The advert stand-ins
// are drawn, so a finger closes the interstitial as on a phone with an advertiser.
const PAGE = '?dpr=1&ads=1';

async function toMenu(g) {
  await g.waitLine(/^scene Menu: first frame/, 30000, 0);
  await g.until((s) => s.scene === 'Menu', 'the menu');
}

// Play -> Easy -> level 1, the interstitial closed, the clock running.
async function startFirstLevel(g) {
  await playMenu(g);
  await g.tapUi(`${SUB}/PbPlay0`, (s) => s.scene === 'Level', 'the level select after Easy');
  await g.tapUi('UiPanel/Canvas/LvCell0/Button', (s) => s.scene === 'MainGame_UnderSea', 'level 1 after its button');
  await closeInterstitial(g);
}

// Play: the panel with the difficulties (and Continue when a game was saved).
async function playMenu(g) {
  const main = 'MenuGroup/Canvas/MainPanel/PbToSub';
  await g.tap(await g.uiCentre(main));
  for (let i = 0; i < 40 && !(await g.shown(`${SUB}/PbPlay0`)); ++i) {
    await sleep(100);
    if (i % 15 === 14 && await g.shown(main)) await g.tap(await g.uiCentre(main));
  }
  check(await g.shown(`${SUB}/PbPlay0`), 'Play did not open its panel');
}

async function closeInterstitial(g) {
  const running = (s) => s['PlayScript.CurrentRunTime'] > 0.3 && s['MakeCube.CardAmount'] > 0 && s;
  return g.tapUi('Ads/Canvas/Interstitial/View/PbClose', running, 'the level running');
}

// Two taps on a free pair that can be seen; the tile count drops by two. A group drifts until a
// tap stops it and the camera may still be easing, so the partner is looked for again after the
// first tap, and a pair a tap missed is tried again, as a player would.
async function takePair(g) {
  const before = (await g.state())['MakeCube.CardAmount'];
  for (let attempt = 0; attempt < 4; ++attempt) {
    let pair = await g.freePair();
    check(pair, 'no free pair in sight');
    if (!pair.firstTaken) {
      await g.tap(pair.first);
      await sleep(300);
      pair = await g.freePair();
      if (!pair || !pair.firstTaken) continue;
    }
    await g.tap(pair.second);
    const after = await g.until((s) => s['MakeCube.CardAmount'] <= before - 2 && s['MakeCube.CardAmount'], 'the pair taken', 4000)
      .catch(() => 0);
    if (after) {
      check(after === before - 2, `tile count went from ${before} to ${after}`);
      return after;
    }
  }
  throw new Error(`four tries took no pair (${before} tiles)`);
}

// Exit, the menu back, and the menu offering the saved game.
async function exitSaving(g) {
  await g.tapUi('UiPanel/MenuPanel/Canvas/ButtonExit', (s) => s.scene === 'Menu', 'the menu after Exit');
}

// From a fresh start of the page: Play shows Continue, the first row continues the game.
async function continueSaved(g, tiles) {
  await toMenu(g);
  await playMenu(g);
  check(await g.shown(`${SUB}/PbLoad`), 'the menu offers no saved game');
  const row = `${SUB}/ProgressPanel/Panel/PbProgress0`;
  await g.tapUi(`${SUB}/PbLoad`, () => g.shown(row), 'the list of saved games');
  await g.tapUi(row, (s) => s.scene === 'MainGame_UnderSea', 'the saved game after its row');
  const s = await closeInterstitial(g);
  check(s['MakeCube.CardAmount'] === tiles, `the continued game has ${s['MakeCube.CardAmount']} tiles, saved with ${tiles}`);
}

module.exports = { PAGE, SUB, check, toMenu, startFirstLevel, playMenu, closeInterstitial, takePair, exitSaving, continueSaved };
