// Where a level's frame goes in headless Chromium (SwiftShader): one run of the test page
// with every WebGL call counted (calls and bytes a frame), the draws of one frame listed,
// and, with --trace, a DevTools performance trace whose GPU-process time a frame is printed
// (ContextVk::finishImpl: without a GPU the compositor reads the canvas back every frame,
// which waits for the rasteriser to finish the whole frame). --skip leaves out draws by
// their place in the frame (drawElementsInstanced#2,drawArrays#1), to price each one.
//
//   node bench/web/gpu-split.js OUTDIR URL [--viewport 844x390] [--dpr 3] [--page-dpr 1]
//        [--script bench/web/hard200.script] [--skip LIST] [--trace]
//
// with playwright-core on NODE_PATH and Debian's chromium; URL is a served test page
// (build/web/test-site/ through scripts/serve-web).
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
const median = (a) => (a.length ? [...a].sort((x, y) => x - y)[a.length >> 1] : 0);

// In the page before the game starts: every WebGL 2 call counted while counting is on, and
// the draws of each animation frame numbered so a chosen one can be left out.
function hook(skip) {
  const counts = {}, perFrame = {};
  window.mdCount = { on: false, counts, draws: [] };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    for (const k in perFrame) delete perFrame[k];
    if (window.mdCount.on && window.mdCount.draws.length < 30) window.mdCount.draws.push('--');
    cb(t);
  });
  const P = WebGL2RenderingContext.prototype;
  for (const k of Object.getOwnPropertyNames(P)) {
    const d = Object.getOwnPropertyDescriptor(P, k);
    if (!d || typeof d.value !== 'function') continue;
    const f = d.value;
    P[k] = function (...a) {
      if (k.startsWith('draw') || k === 'blitFramebuffer') {
        const i = perFrame[k] = (perFrame[k] || 0) + 1;
        if (window.mdCount.on && window.mdCount.draws.length < 30) window.mdCount.draws.push(`${k}#${i} ${a.join(',')}`);
        if (skip.includes(`${k}#${i}`)) return undefined;
      }
      if (window.mdCount.on) {
        const e = counts[k] || (counts[k] = { n: 0, bytes: 0 });
        e.n++;
        if ((k === 'bufferData' || k === 'bufferSubData') && a[1] && a[1].byteLength !== undefined)
          e.bytes += a.length >= 5 && a[4] ? a[4] * (a[1].BYTES_PER_ELEMENT || 1) : a[1].byteLength;
        if (k.startsWith('tex') && k.includes('Image')) e.bytes += (a[3] * a[4]) || 0;
      }
      return f.apply(this, a);
    };
  }
}

async function main() {
  const out = process.argv[2], url = process.argv[3];
  const [width, height] = option('viewport', '844x390').split('x').map(Number);
  const pageDpr = option('page-dpr', '');
  const skip = option('skip', '').split(',').filter(Boolean);
  const trace = process.argv.includes('--trace');
  const script = fs.readFileSync(option('script', path.join(__dirname, 'hard200.script')), 'utf8');
  fs.mkdirSync(out, { recursive: true });
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDir = fs.mkdtempSync(path.join(os.tmpdir(), 'md-chromium-'));
  const ctx = await chromium.launchPersistentContext(userDir, {
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    headless: true, args, viewport: { width, height }, hasTouch: true, deviceScaleFactor: Number(option('dpr', '3')) });
  try {
    const page = await ctx.newPage();
    await page.addInitScript(hook, skip);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.route('**/bench-split.script', (r) => r.fulfill({ body: script }));
    await page.goto(url.replace(/\/?$/, '/') + `?seed=7${pageDpr ? '&dpr=' + pageDpr : ''}&script=bench-split.script`);
    const deadline = Date.now() + 90000;
    while (!lines.some((l) => /scene \S+: first frame/.test(l) && !/Menu/.test(l)) && Date.now() < deadline)
      await page.waitForTimeout(50);
    await page.waitForTimeout(4000);
    const cdp = await ctx.newCDPSession(page);
    const events = [];
    let traced;
    if (trace) {
      cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
      traced = new Promise((r) => cdp.on('Tracing.tracingComplete', r));
      await cdp.send('Tracing.start', { transferMode: 'ReportEvents', traceConfig: { includedCategories:
        ['gpu', 'gpu.service', 'disabled-by-default-gpu.service', 'viz', 'cc', 'blink', 'v8', 'toplevel', 'gpu.angle'] } });
    }
    const r = await page.evaluate(() => new Promise((done) => {
      const t = [];
      window.mdCount.on = true;
      function tick(now) {
        t.push(now);
        if (t.length < 181) requestAnimationFrame(tick);
        else { window.mdCount.on = false; done({ t, counts: window.mdCount.counts, draws: window.mdCount.draws }); }
      }
      requestAnimationFrame(tick);
    }));
    if (trace) {
      await cdp.send('Tracing.end');
      await traced;
      fs.writeFileSync(path.join(out, 'trace.json'), JSON.stringify(events));
    }
    const intervals = r.t.slice(1).map((v, i) => v - r.t[i]).sort((a, b) => a - b);
    const n = intervals.length;
    console.log(`frames ${n}: interval median ${median(intervals).toFixed(1)} ms, p99 ` +
      `${intervals[Math.floor(n * 0.99)].toFixed(1)} ms; load ${os.loadavg()[0].toFixed(0)}`);
    if (trace) {
      const durs = (name) => events.filter((e) => e.name === name && e.ph === 'X').map((e) => e.dur / 1000);
      console.log(`GPU process, the frame's rasterising (finishImpl): median ${median(durs('ContextVk::finishImpl')).toFixed(1)} ms; ` +
        `the page's frame callbacks: median ${median(durs('FrameRequestCallbackCollection::ExecuteFrameCallbacks')).toFixed(1)} ms`);
    }
    console.log('draws of a frame:\n  ' + r.draws.slice(0, 12).join('\n  '));
    console.log('calls a frame: ' + Object.entries(r.counts).sort((a, b) => b[1].n - a[1].n)
      .map(([k, v]) => `${k} ${(v.n / n).toFixed(1)}${v.bytes ? ` (${Math.round(v.bytes / n)} B)` : ''}`).join(', '));
    console.log(lines.filter((l) => /drawn at/.test(l)).join('\n'));
    await page.screenshot({ path: path.join(out, 'shot.png') });
  } finally {
    await ctx.close();
    fs.rmSync(userDir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
