// Two tabs of one address would share one stored save and write over each other's progress: the
// second says the game is open in another tab and never starts, the first plays on, and once the
// first is closed a new tab plays again.
// Usage: node two_tabs.mjs SITE_FOLDER
import assert from "node:assert/strict";
import { copyFileSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { dump, launch, open, serve, sleep, storedFile, until, waitForState } from "./browser.mjs";

const [site] = process.argv.slice(2);
const script = "two-tabs-script.txt";
copyFileSync(join(dirname(fileURLToPath(import.meta.url)), "same_session.txt"), join(site, script));
const server = await serve(site);
const browser = await launch();
try {
  const first = await open(browser, server.url);
  await waitForState(first, ["playing"]);
  await until("the first tab's save in IndexedDB", () => storedFile(first, "/data", "/data/Load.json"), 20000);

  const second = await open(browser, server.url);
  await waitForState(second, ["blocked"]);
  await sleep(2000);  // the game's files have arrived by now: it still has not started
  const [state, shown, visible, started] = await second.evaluate(() => {
    const status = document.getElementById("status");
    return [document.body.dataset.state, status.textContent, status.checkVisibility(), Module.calledRun === true];
  });
  assert.equal(state, "blocked");
  assert.equal(shown, "catbox is already open in another tab");
  assert.ok(visible, "the message is on screen");
  assert.equal(started, false, "the second tab never started the game");
  assert.ok((await dump(first, "game")).game, "the first tab plays on");

  // A script runs on a folder of its own and is not kept out.
  const scripted = await open(browser, server.url + "?script=" + script);
  await waitForState(scripted, ["running", "done"]);
  await scripted.close();

  await first.close();
  await second.close();
  const third = await open(browser, server.url);
  await waitForState(third, ["playing"]);
  console.log("two tabs: the second kept off the save while the first plays; a new tab plays once it closed");
} finally {
  await browser.close();
  server.close();
  rmSync(join(site, script), { force: true });
}
