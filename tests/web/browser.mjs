// What the browser tests share: the page's server, Debian's headless Chromium with its software
// WebGL driven through puppeteer-core, and reading the page's state.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { createRequire } from "node:module";
import { homedir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
// puppeteer-core is where scripts/web-deps.sh installs it unless CATBOX_WEB_NODE_MODULES says.
const modules = process.env.CATBOX_WEB_NODE_MODULES ??
    join(process.env.CATBOX_WEB_CACHE ?? join(homedir(), ".cache/catbox-web"), "node/node_modules");
const require = createRequire(modules + "/");
const puppeteer = require("puppeteer-core");

/// Serves `folder` on a free loopback port; resolves to { url, close }.
export async function serve(folder) {
  const server = spawn(process.execPath, [join(here, "../../platform/web/serve.mjs"), folder, "0"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  const [line] = await once(server.stdout, "data");
  return { url: String(line).trim(), close: () => server.kill() };
}

/// Launches the headless browser on SwiftShader's WebGL 2.
export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.CATBOX_CHROMIUM ?? "/usr/lib/chromium/chromium-headless-shell",
    headless: "shell",
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
           "--autoplay-policy=no-user-gesture-required"],
  });
}

// Loads `url` into `page` at 450 × 800, echoing its console when CATBOX_WEB_VERBOSE is set.
async function load(page, url) {
  await page.setViewport({ width: 450, height: 800, deviceScaleFactor: 1 });
  page.on("console", (m) => { if (process.env.CATBOX_WEB_VERBOSE) console.error("page:", m.text()); });
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.goto(url);
  return page;
}

/// Opens `url` in a new 450 × 800 portrait page.
export async function open(browser, url) {
  return load(await browser.newPage(), url);
}

/// Opens `url` as `open` does, in a page that hide() and show() put out of sight and back as the
/// browser does a tab behind another one: the page's visibility state and visibilitychange events
/// are the browser's own, and a hidden page gets no animation frames but runs its tasks. Headless
/// Chromium shows every page; it hides one on the way to freezing it and leaves it hidden when it
/// thaws, and a page held as captured (focus emulation) counts as seen until it is let go.
export async function openHideable(browser, url) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
  await cdp.send("Page.setWebLifecycleState", { state: "active" });
  const seen = (enabled) => cdp.send("Emulation.setFocusEmulationEnabled", { enabled });
  await seen(true);
  await load(page, url);
  return { page, hide: () => seen(false), show: () => seen(true) };
}

/// From the park of a fresh game, taps the first park cat, takes it with "Get" and waits for the
/// field.
export async function takeFirstCat(page) {
  const cat = await until("a park cat on screen", async () => {
    const cats = (await dump(page, "field")).field?.park?.cats;
    return cats && cats.length && cats[0].screen ? cats[0].screen : null;
  });
  const click = async (p) => page.mouse.click(p.x, p.y, { delay: 60 });
  await click(await pagePointOf(page, cat));
  await until("the tapped cat selected", async () => (await dump(page, "field")).field.park.selected !== null, 10000);
  await sleep(800);  // the selector's opening animation
  await click(await uiPoint(page, "Canvas/Selector/Inner/Get"));
  await until("the field", async () => (await dump(page, "game")).game.onPlay, 15000);
}

/// Waits until the page's body says it is in one of `states`; throws with the page's errors when
/// it failed instead.
export async function waitForState(page, states, timeout = 120000) {
  await page.waitForFunction(
      (wanted) => wanted.includes(document.body.dataset.state) || document.body.dataset.state === "failed",
      { timeout, polling: 100 }, states);
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state === "failed") {
    throw new Error("the page failed: " + await page.evaluate(() => document.getElementById("errors").textContent));
  }
  return state;
}

/// The page's dump `what` of the game in play, parsed.
export async function dump(page, what) {
  return JSON.parse(await page.evaluate((w) => Module.ccall("catbox_dump", "string", ["string"], [w]), what));
}

// Page coordinates of a point "X Y" on the canvas.
async function onPage(page, text) {
  if (!text) return null;
  const [x, y] = text.split(" ").map(Number);
  const box = await page.$eval("#canvas", (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  return { x: box[0] + x, y: box[1] + y };
}

/// Where on the page UI screen point [x, y] (origin bottom-left) is.
export async function pagePointOf(page, [x, y]) {
  return onPage(page, await page.evaluate((a, b) =>
      Module.ccall("catbox_page_point", "string", ["number", "number"], [a, b]), x, y));
}

/// Where on the page canvas pixel [x, y] (origin bottom-left, the dumps' rectangles) is.
export async function pagePointOfPixel(page, [x, y]) {
  const c = await page.$eval("#canvas", (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pw: e.width, ph: e.height };
  });
  return { x: c.left + x * c.width / c.pw, y: c.top + c.height - y * c.height / c.ph };
}

/// Where on the page the middle of the UI element at `path` is; null when there is none.
export async function uiPoint(page, path) {
  return onPage(page, await page.evaluate((p) =>
      Module.ccall("catbox_ui_point", "string", ["string"], [p]), path));
}

/// The text of the file `path` of the IndexedDB store the page's persistent folder is kept in
/// (Emscripten's IDBFS: a database named after the mount point, one record per file); null when
/// the file is not there.
export async function storedFile(page, mount, path) {
  return page.evaluate((m, p) => new Promise((resolve, reject) => {
    const open = indexedDB.open(m);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(null); return; }
      const get = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get(p);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
    };
  }), mount, path);
}

/// Polls `check` (an async function) until it returns a truthy value; throws `what` after `timeout` ms.
export async function until(what, check, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await new Promise((r) => setTimeout(r, 200));
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Stores `text` as the file `path` of the IndexedDB store of the page's persistent folder, as
/// Emscripten's IDBFS keeps a file (its contents, a regular file's mode and a modification time).
export async function storeFile(page, mount, path, text) {
  await page.evaluate((m, p, t) => new Promise((resolve, reject) => {
    const open = indexedDB.open(m);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction("FILE_DATA", "readwrite");
      tx.objectStore("FILE_DATA").put(
          { timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(t) }, p);
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), mount, path, text);
}
