// A level's frames in headless Chromium: opens level 1 through the menus (a script of
// commands given by the page's address, so URL is the test page's: build/web/test-site/
// served), then times the page's animation frames for a few seconds and takes a screenshot.
// Run: node bench/web/level.js URL OUTDIR [--viewport 844x390]
'use strict';
const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

function viewportArg() {
  const i = process.argv.indexOf('--viewport');
  const [width, height] = (i > 0 ? process.argv[i + 1] : '844x390').split('x').map(Number);
  return { width, height };
}

async function main() {
  const base = process.argv[2].replace(/\/?$/, '/');
  const out = process.argv[3] || '.';
  fs.mkdirSync(out, { recursive: true });
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'md-chromium-'));
  const ctx = await chromium.launchPersistentContext(userDir, {
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    headless: true, args, viewport: viewportArg(), hasTouch: true, deviceScaleFactor: 1 });
  try {
    const page = await ctx.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.route('**/bench-level.script', (r) => r.fulfill({ body: fs.readFileSync(path.join(__dirname, 'level.script')) }));
    await page.goto(base + '?seed=7&script=bench-level.script');
    const deadline = Date.now() + 60000;
    while (!lines.some((l) => /scene MainGame_UnderSea: first frame/.test(l)) && Date.now() < deadline) await page.waitForTimeout(50);
    await page.waitForTimeout(4000);  // the board flies in and settles
    const frames = await page.evaluate(() => new Promise((done) => {
      const t = [];
      function tick(now) { t.push(now); if (t.length < 241) requestAnimationFrame(tick); else done(t); }
      requestAnimationFrame(tick);
    }));
    const d = frames.slice(1).map((v, i) => v - frames[i]).sort((a, b) => a - b);
    const median = d[Math.floor(d.length / 2)], p90 = d[Math.floor(d.length * 0.9)];
    await page.screenshot({ path: path.join(out, 'level.png') });
    console.log(JSON.stringify({ frames: d.length, medianMs: +median.toFixed(2), p90Ms: +p90.toFixed(2) }));
    fs.writeFileSync(path.join(out, 'level-console.txt'), lines.join('\n') + '\n');
  } finally {
    await ctx.close();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
