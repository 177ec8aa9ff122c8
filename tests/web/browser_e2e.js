// The browser test proper (run through browser_e2e.sh): loads the page in headless Chromium, checks
// what it draws, drags the tower with a finger, plays, reloads, and tries the bad cases (no WebGL2,
// a corrupt saved store). Prints one line per check; exits 1 on the first failure, 77 when Chromium
// cannot start.
'use strict';
const { chromium } = require('playwright-core');

const url = process.argv[2];
const bench = process.argv.includes('--bench');
const VIEW = { width: 405, height: 720 };

function fail(text) {
  console.log('FAILED: ' + text);
  process.exit(1);
}
function ok(text) {
  console.log('ok: ' + text);
}

async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  // Chromium refuses to run as root with its sandbox on; only then is it turned off.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // The benchmark draws WebGL2 with the desktop build's software renderer (Mesa's llvmpipe through
  // ANGLE's EGL backend) in the GPU process, so the two frame rates compare like with like; the
  // test keeps SwiftShader, which starts everywhere.
  if (bench) {
    args.splice(args.indexOf('--disable-gpu'), 1);
    args.push('--disable-gpu-vsync', '--disable-frame-rate-limit', '--ignore-gpu-blocklist');
    if (!process.env.RF_WEB_BENCH_SWIFTSHADER) args.push('--use-gl=angle', '--use-angle=gl-egl');
  }
  try {
    return await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args, timeout: 30000 });
  } catch (e) {
    console.log('skipped: Chromium cannot start here (' + String(e.message).split('\n')[0] + ')');
    process.exit(77);
  }
}

// Opens url in page and waits for the game's ready line and a few frames; returns the console lines.
async function openGame(page, address, log) {
  const ready = new Promise((resolve) => {
    const onLine = (m) => { if (m.text() === 'ringfall: ready') { page.off('console', onLine); resolve(); } };
    page.on('console', onLine);
  });
  const started = Date.now();
  await page.goto(address);
  await Promise.race([ready, page.waitForTimeout(30000).then(() => fail('no ready line within 30 s'))]);
  await page.waitForFunction(() => Module.ringfall && Module.ringfall.frame > 20, null, { timeout: 30000 });
  return Date.now() - started;
}

function state(page) {
  return page.evaluate(() => Object.assign({}, Module.ringfall));
}

// Shares of the canvas's pixels: distinct colours (of 4-bit channels) and those near the tower's.
async function lookAt(page, shot) {
  return page.evaluate(async ({ png, colours }) => {
    const blob = await (await fetch('data:image/png;base64,' + png)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    let near = 0;
    const targets = colours.map((v) => [(v >> 16) & 255, (v >> 8) & 255, v & 255]);
    for (let i = 0; i < px.length; i += 4) {
      seen.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
      for (const t of targets) {
        if (Math.abs(px[i] - t[0]) < 26 && Math.abs(px[i + 1] - t[1]) < 26 && Math.abs(px[i + 2] - t[2]) < 26) {
          near++;
          break;
        }
      }
    }
    return { distinct: seen.size, towerShare: near / (px.length / 4), width: bitmap.width, height: bitmap.height };
  }, { png: shot.toString('base64'), colours: shot.colours });
}

// Mean colours of a PNG in a grid of cols x rows blocks (so images of any size compare).
async function blocks(page, png, cols, rows) {
  return page.evaluate(async ({ data, cols, rows }) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const c = new OffscreenCanvas(cols, rows);
    const g = c.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(bitmap, 0, 0, cols, rows);
    return Array.from(g.getImageData(0, 0, cols, rows).data);
  }, { data: png.toString('base64'), cols, rows });
}

// One finger from (x0, y) to (x1, y) in steps, through the DevTools protocol's touch events.
async function fingerDrag(cdp, x0, x1, y, steps) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y }] });
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x0 + (x1 - x0) * i / steps, y }] });
    await new Promise((r) => setTimeout(r, 16));
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function main() {
  const browser = await launch();
  if (bench) return runBench(browser);
  const context = await browser.newContext({ viewport: VIEW, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));

  // 1. The page plays: ready line, a drawn tower.
  const loadMs = await openGame(page, url + '?level=3&sound=off&skip-map', errors);
  let s = await state(page);
  ok(`ready in ${loadMs} ms, first frame ${Math.round(s.firstFrameMs)} ms after the request, level ${s.level}`);
  if (s.level !== 3) fail(`the page's ?level=3 gave level ${s.level}`);
  const shot = await page.locator('#canvas').screenshot();
  shot.colours = [s.towerColour0, s.towerColour1].filter((v) => v !== undefined);
  if (shot.colours.length === 0) fail('the game published no tower colours');
  const seen = await lookAt(page, shot);
  ok(`screenshot ${seen.width}x${seen.height}: ${seen.distinct} colours, ${(seen.towerShare * 100).toFixed(1)} % in the tower's colours`);
  if (seen.width !== VIEW.width * 2) fail(`the canvas is ${seen.width} device pixels wide, not ${VIEW.width * 2}`);
  if (seen.distinct < 20) fail('the screenshot looks blank');
  if (seen.towerShare < 0.02) fail("the tower's colours are not on the screen");
  if (process.env.RF_WEB_SHOT) require('fs').writeFileSync(process.env.RF_WEB_SHOT, shot);
  // The desktop build's picture of the same level (made by browser_e2e.sh when it can): alike
  // block by block, within a tolerance (the ball bounces, and the two software renderers differ).
  if (process.env.RF_DESKTOP_SHOT) {
    const cols = 18, rows = 32;
    const web = await blocks(page, shot, cols, rows);
    const desk = await blocks(page, require('fs').readFileSync(process.env.RF_DESKTOP_SHOT), cols, rows);
    let alike = 0;
    for (let i = 0; i < web.length; i += 4) {
      const d = Math.max(Math.abs(web[i] - desk[i]), Math.abs(web[i + 1] - desk[i + 1]), Math.abs(web[i + 2] - desk[i + 2]));
      if (d <= 40) alike++;
    }
    const share = alike / (cols * rows);
    ok(`the page looks like the desktop build: ${(share * 100).toFixed(1)} % of ${cols}x${rows} blocks alike`);
    if (share < 0.85) fail('the page does not look like the desktop build');
  }

  // 2. A tap on play starts the run; a finger drag then turns the tower, and the page neither
  // scrolls nor zooms.
  const cdp = await context.newCDPSession(page);
  if (!(s.playX >= 0)) fail('no play button on the screen');
  await page.touchscreen.tap(s.playX * VIEW.width, s.playY * VIEW.height);
  await page.waitForFunction(() => Module.ringfall.started === 1, null, { timeout: 5000 }).catch(() => fail('a tap on play did not start the run'));
  ok('a tap on play started the run');
  await fingerDrag(cdp, 80, 330, 360, 20);
  await page.waitForTimeout(200);
  s = await state(page);
  ok(`a finger drag turned the tower by ${s.largestTurn.toFixed(1)} degrees`);
  if (!(s.largestTurn > 5)) fail('the tower did not turn under a finger drag');
  const scroll = await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]);
  if (scroll[0] !== 0 || scroll[1] !== 0 || scroll[2] !== 1) fail(`the page scrolled or zoomed (${scroll})`);

  // 3. Keep turning until the ball has fallen a few layers (or a dangerous piece ended the run, which
  // also shows the game playing). Each turn stops at a new angle and waits a bounce there: a quick
  // machine sends the drags back to back, and a tower always on the move seldom has its gap under
  // the ball as it lands.
  for (let i = 0; i < 40; i++) {
    s = await state(page);
    if (s.layer >= 3 || s.alive === 0) break;
    await fingerDrag(cdp, 120, 200, 420, 6);
    await page.waitForTimeout(600);
  }
  ok(`the ball fell to layer ${s.layer}${s.alive ? '' : ' and the run ended'}`);
  if (s.layer < 1) fail('the ball fell through no layer');

  // 4. A reload (without the address's options) keeps the level and the sound switch.
  await openGame(page, url, errors);
  s = await state(page);
  ok(`after a reload: level ${s.level}, sound ${s.sound ? 'on' : 'off'}`);
  if (s.level < 3) fail('the saved level did not survive the reload');
  if (s.sound !== 0) fail('the sound switch did not survive the reload');

  if (errors.length) fail('the console has errors:\n  ' + errors.join('\n  '));
  ok('no errors in the console');

  // 5. A corrupt saved store is set aside with a notice, and the game starts fresh.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode('{"format": "ringfall-store", "values": [') }, '/save/store.json');
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
    };
  }));
  errors.length = 0;
  await openGame(page, url, errors);
  s = await state(page);
  const notices = await page.locator('#notices').innerText();
  ok(`a corrupt store: level ${s.level}, notice "${notices.split('\n')[0]}"`);
  if (s.level !== 0) fail('the game did not start fresh after a corrupt store');
  if (!/moved it to/.test(notices) || !errors.some((e) => /is not a valid store/.test(e))) fail('no notice of the corrupt store');

  // 6. A browser without WebGL2 gets a message in the page, not a blank canvas.
  const bare = await browser.newContext({ viewport: VIEW });
  await bare.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  const plain = await bare.newPage();
  await plain.goto(url);
  const message = await plain.locator('#message').innerText({ timeout: 5000 });
  ok(`without WebGL2 the page says: "${message.trim().slice(0, 60)}..."`);
  if (!/WebGL 2/.test(message) || !(await plain.locator('#message').isVisible())) fail('no WebGL2 message in the page');

  await browser.close();
  console.log('browser test passed');
}

// Proportional set sizes (MB) of the page's renderer process and the browser's GPU process, from
// /proc: what the tab costs the machine, shared libraries counted by their share.
function processMemory() {
  const fs = require('fs');
  const out = { renderer: 0, gpu: 0 };
  const root = process.pid;  // the browser is this program's child (through Debian's wrapper script)
  const parent = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) { /* gone meanwhile */ }
  }
  const below = (pid) => { for (let p = pid; p > 1; p = parent.get(p) || 0) if (p === root) return true; return false; };
  for (const pid of parent.keys()) {
    if (!below(pid)) continue;
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      // The browser's own interface has a renderer too; of the others the page's is the largest (the
      // rest is a spare kept for the next tab).
      const kind = cmd.includes('--type=gpu-process') ? 'gpu'
        : cmd.includes('--type=renderer') && !cmd.includes('--top-chrome-webui') ? 'renderer' : '';
      const pss = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      if (kind && pss) out[kind] = Math.max(out[kind], Number(pss[1]) / 1024);
    } catch (e) { /* gone meanwhile */ }
  }
  return out;
}

// The page's figures: first frame (and where its time went), frames per second at level 90 (no
// frame-rate cap), memory. The canvas has the desktop bench's size (720 x 1280 pixels).
async function runBench(browser) {
  const context = await browser.newContext({ viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const loadMs = await openGame(page, url + '?level=90&skip-map&fixed-step=0.0166667', []);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '?';
  });
  const a = await state(page);
  const t0 = Date.now();
  await page.waitForTimeout(Number(process.env.RF_WEB_BENCH_SECONDS || 5) * 1000);
  const b = await state(page);
  const fps = (b.frame - a.frame) / ((Date.now() - t0) / 1000);
  const mem = await page.evaluate(() => ({ wasm: Module.HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
  const processes = processMemory();
  const ms = (v) => Math.round(v);
  console.log(`web renderer: ${renderer}`);
  console.log(`web first frame: ${ms(a.firstFrameMs)} ms after the page request (program and data in at ${ms(a.preRunMs)}, ` +
    `main at ${ms(a.mainMs)}; then content and store ${ms(a.setupMs - a.mainMs)}, window ${ms(a.windowMs - a.setupMs)}, ` +
    `scene load ${ms(a.sceneMs - a.windowMs)}, to the first frame ${ms(a.firstFrameMs - a.sceneMs)}; ready line after ${loadMs} ms)`);
  console.log(`web frames/s at level 90: ${fps.toFixed(1)}`);
  console.log(`web tab memory: WebAssembly heap ${(mem.wasm / 1048576).toFixed(1)} MB, JavaScript heap ${(mem.js / 1048576).toFixed(1)} MB; ` +
    `proportional set size of the tab's process ${processes.renderer.toFixed(1)} MB, of the GPU process ${processes.gpu.toFixed(1)} MB`);
  await browser.close();
}

main().catch((e) => fail(e.stack || String(e)));
