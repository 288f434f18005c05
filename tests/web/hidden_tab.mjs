// A page going out of sight pauses the game: the pause notice's save and durable checkpoint reach
// IndexedDB while the page is hidden (a hidden page runs no frames, so nothing else would copy
// them), the game's time stands still while hidden and does not leap on its return, and play goes
// on once the page is seen again.
// Usage: node hidden_tab.mjs SITE_FOLDER
import assert from "node:assert/strict";
import { dump, launch, openHideable, pagePointOf, serve, sleep, storedFile, takeFirstCat, until,
         waitForState } from "./browser.mjs";

const [site] = process.argv.slice(2);
const stored = async (page, name) => {
  const text = await storedFile(page, "/data", "/data/" + name);
  return text === null ? null : JSON.parse(text).money;
};
const money = async (page) => (await dump(page, "game")).game.money;
const dayLeft = async (page) => (await dump(page, "hud")).hud.day.dayLeft;

const server = await serve(site);
const browser = await launch();
try {
  const { page, hide, show } = await openHideable(browser, server.url);
  await waitForState(page, ["playing"]);
  await takeFirstCat(page);

  // Taps until the game holds more money than the stored checkpoint: the checkpoint is due.
  const middle = await pagePointOf(page, [540, 900]);
  await until("money beyond the stored checkpoint", async () => {
    await page.mouse.click(middle.x, middle.y, { delay: 60 });
    return (await money(page)) > ((await stored(page, "Load.checkpoint.json")) ?? -1);
  }, 20000);

  await hide();
  assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
  const held = await money(page);
  await until("the checkpoint stored on hide",
              async () => (await stored(page, "Load.checkpoint.json")) === held, 10000);
  assert.equal(await stored(page, "Load.json"), held, "the save is stored on hide");

  const hiddenLeft = await dayLeft(page);
  await sleep(2000);
  assert.equal(await dayLeft(page), hiddenLeft, "the day's clock stands still while hidden");
  assert.equal(await money(page), held, "nothing is earned while hidden");

  await show();
  const shownAt = Date.now();
  await until("the day's clock going again", async () => (await dayLeft(page)) < hiddenLeft, 10000);
  await sleep(1000);
  const ran = hiddenLeft - await dayLeft(page);
  const since = (Date.now() - shownAt) / 1000;
  assert.ok(ran <= since + 0.2, `the day ran ${ran} s in the ${since} s since the page came back`);
  await until("money earned again", async () => {
    await page.mouse.click(middle.x, middle.y, { delay: 60 });
    return (await money(page)) > held;
  }, 20000);
  console.log(`hidden tab: ${held} stored on hide, the day held at ${hiddenLeft.toFixed(2)} s left ` +
              `for 2 s, ${ran.toFixed(2)} s of day in the ${since.toFixed(2)} s after it came back`);
} finally {
  await browser.close();
  server.close();
}
