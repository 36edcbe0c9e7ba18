// Calm motion when the browser asks for it: a phone whose player chose reduced motion in the
// system gets a level whose opening shot is a cut, not a swing, and whose camera holds still
// while the group stands at its start. Nothing was set in the game: the page's wish alone.
//
// usage: node comfort.test.js SITE_DIR OUT_DIR   (screenshots go to OUT_DIR)
'use strict';
const fs = require('fs');
const path = require('path');
const { PHONE, serve, launch, sleep, Game, freshDir } = require('./driver');
const { PAGE, check, toMenu, startFirstLevel } = require('./flows');

const [site, out] = process.argv.slice(2).map((p) => path.resolve(p));
if (!site || !out) {
  console.error('usage: node comfort.test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

// The camera's view direction, every 50 ms from the level's start until its clock has run
// three seconds: the opening shot and a second of play.
async function watchCamera(g) {
  const views = [];
  const end = Date.now() + 60000;
  while (Date.now() < end) {
    const [s, cam] = await Promise.all([g.state(), g.hook('md_test_camera')]);
    if (s.scene === 'MainGame_UnderSea' && cam) views.push(cam.split(' ').slice(0, 3).map(Number));
    if (s['PlayScript.CurrentRunTime'] > 3) break;
    await sleep(50);
  }
  return views;
}

async function main() {
  const host = await serve(site);
  const profile = freshDir('md-browser-calm-');
  const context = await launch(profile, [], PHONE, { reducedMotion: 'reduce' });
  const g = await Game.open(context, host.url + PAGE);
  await toMenu(g);
  const watching = watchCamera(g);
  await startFirstLevel(g);
  const views = await watching;
  let moves = 0;
  for (let i = 1; i < views.length; ++i)
    if (Math.hypot(...views[i].map((v, k) => v - views[i - 1][k])) > 0.002) ++moves;
  await g.page.screenshot({ path: path.join(out, 'calm-level.png') });
  check(views.length > 20, `the camera was seen ${views.length} times`);
  // The cut to the opening shot's last view, and at most one reframing: no swing of many steps.
  check(moves <= 3, `the camera moved in ${moves} of ${views.length} looks: it swung`);
  check(g.problems.filter((p) => !/GPU stall due to ReadPixels/.test(p)).length === 0, `console: ${g.problems.join('\n')}`);
  console.log(`the camera moved in ${moves} of ${views.length} looks through the opening shot`);
  await context.close();
  host.cut();
}

main().then(() => process.exit(0), (e) => {
  console.error('FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
