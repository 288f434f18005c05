// The first session in the browser, through real pointer and touch events: the park opens on an
// empty IndexedDB, a tap on a park cat opens the selector and "Get" takes the cat, taps on the
// field earn money that reaches the save kept in IndexedDB, a reload starts from that save, and the
// day ends with its day-over screen. Screenshots of the park, the field and the day over go to
// the folder given.
// Usage: node first_session.mjs SITE_FOLDER SHOTS_FOLDER
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { dump, launch, open, pagePointOf, pagePointOfPixel, serve, sleep, storedFile, until,
         waitForState } from "./browser.mjs";

const [site, shots] = process.argv.slice(2);
mkdirSync(shots, { recursive: true });
const savedMoney = async (page) => {
  const text = await storedFile(page, "/data", "/data/Load.json");
  return text === null ? null : JSON.parse(text).money;
};
const click = async (page, point) => page.mouse.click(point.x, point.y, { delay: 60 });

const server = await serve(site);
const browser = await launch();
try {
  const page = await open(browser, server.url);
  await waitForState(page, ["playing"]);
  assert.equal((await savedMoney(page)) ?? 0, 0, "a new browser profile starts with no money");

  // The park: its cats stand where they were placed for a moment; tap the first one.
  const cat = await until("a park cat on screen", async () => {
    const cats = (await dump(page, "field")).field?.park?.cats;
    return cats && cats.length && cats[0].screen ? cats[0].screen : null;
  });
  await page.screenshot({ path: join(shots, "park.png") });
  await click(page, await pagePointOf(page, cat));
  await until("the tapped cat selected", async () => (await dump(page, "field")).field.park.selected !== null, 10000);
  await sleep(800);  // the selector's opening animation
  // The ui dump gives the canvas's own pixels, as a window gives the window's: "Get" is clicked
  // where its rectangle says it is.
  const get = (await dump(page, "ui")).ui.find((e) => e.path === "Canvas/Selector/Inner/Get");
  const [pw, ph] = await page.$eval("#canvas", (c) => [c.width, c.height]);
  const [x, y, w, h] = get.rect;
  assert.ok(x >= 0 && y >= 0 && x + w <= pw && y + h <= ph,
            `"Get" at [${get.rect}] lies on the ${pw}x${ph} canvas`);
  await click(page, await pagePointOfPixel(page, [x + w / 2, y + h / 2]));
  await until("the field", async () => (await dump(page, "game")).game.onPlay, 15000);

  // The field: taps with the mouse and with a finger, until the money is in the stored save.
  const middle = await pagePointOf(page, [540, 900]);
  const before = (await savedMoney(page)) ?? 0;
  for (let i = 0; i < 12; ++i) {
    if (i % 2) await page.touchscreen.tap(middle.x, middle.y); else await click(page, middle);
    await sleep(250);
  }
  await page.screenshot({ path: join(shots, "field.png") });
  const earned = await until("money in the save kept in IndexedDB", async () => {
    const money = await savedMoney(page);
    return money !== null && money > before ? money : null;
  }, 20000);

  // A reload starts from the stored save: the cat is kept and the money is at least what was stored.
  await page.reload();
  await waitForState(page, ["playing"]);
  const record = await until("the save after the reload", async () => (await dump(page, "player")).player);
  assert.ok(record.money >= earned, `the reload kept the money (${record.money} < ${earned})`);

  // The day ends 40 seconds after it began with its day-over screen.
  const hud = await until("the field after the reload", async () => (await dump(page, "hud")).hud);
  assert.equal(hud.day.shown, false, "the day is still on after the reload");
  await until("the day-over screen", async () => (await dump(page, "hud")).hud.day.shown, 90000);
  await sleep(1000);
  await page.screenshot({ path: join(shots, "day_over.png") });
  console.log(`first session: money ${before} -> ${earned} stored, ${record.money} after the reload`);
} finally {
  await browser.close();
  server.close();
}
