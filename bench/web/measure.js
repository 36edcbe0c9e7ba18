// Measures the browser build in headless Chromium: navigation to the menu's first frame
// (cold, then warm from the cache), the bytes fetched before it, and screenshots on a
// phone-sized viewport. Run: node bench/web/measure.js URL OUTDIR [--viewport 390x844]
// with playwright-core on NODE_PATH (build-web/node/node_modules) and Debian's chromium.
'use strict';
const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

async function launch(userDir) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(userDir, { executablePath: chromiumPath(), headless: true, args,
    viewport: viewportArg(), hasTouch: true, isMobile: false, deviceScaleFactor: 1 });
}

function viewportArg() {
  const i = process.argv.indexOf('--viewport');
  const v = i > 0 ? process.argv[i + 1] : '390x844';
  const [width, height] = v.split('x').map(Number);
  return { width, height };
}

// Navigation to the log line of the menu's first frame; bytes on the wire before it.
async function toMenu(page, url) {
  let bytes = 0, menuAt = null;
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (e) => { if (menuAt === null) bytes += e.encodedDataLength; });
  await page.goto(url);
  await page.waitForFunction(() => window.__menuMs !== undefined || false, null, { timeout: 1 }).catch(() => {});
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    const l = lines.find((t) => /scene Menu: first frame (\d+) ms/.test(t));
    if (l) { menuAt = Number(/first frame (\d+) ms/.exec(l)[1]); break; }
    await page.waitForTimeout(20);
  }
  return { menuAt, bytes, lines };
}

async function main() {
  const url = process.argv[2];
  const out = process.argv[3] || '.';
  fs.mkdirSync(out, { recursive: true });
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'md-chromium-'));
  const ctx = await launch(userDir);
  try {
    const page = await ctx.newPage();
    const cold = await toMenu(page, url);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(out, 'menu.png') });
    await page.close();
    const page2 = await ctx.newPage();
    const warm = await toMenu(page2, url);
    console.log(JSON.stringify({ coldMs: cold.menuAt, coldBytes: cold.bytes, warmMs: warm.menuAt, warmBytes: warm.bytes }));
    fs.writeFileSync(path.join(out, 'console.txt'), cold.lines.join('\n') + '\n');
  } finally {
    await ctx.close();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
