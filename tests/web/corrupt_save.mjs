// A corrupt save in IndexedDB follows the desktop's rules: the page moves it aside as
// "Load.corrupt.json", kept byte for byte beside a fresh save.
// Usage: node corrupt_save.mjs SITE_FOLDER
import assert from "node:assert/strict";
import { launch, open, serve, storeFile, storedFile, until, waitForState } from "./browser.mjs";

const [site] = process.argv.slice(2);
const garbage = '{"level": 3, "money": 12';  // cut off mid-write
const server = await serve(site);
const browser = await launch();
try {
  const first = await open(browser, server.url);
  await waitForState(first, ["playing"]);
  await until("the first save in IndexedDB", () => storedFile(first, "/data", "/data/Load.json"), 20000);
  await first.close();
  // With no page of the game open, the stored save is damaged from a page of the same origin.
  const other = await open(browser, server.url + "no-such-page");
  await storeFile(other, "/data", "/data/Load.json", garbage);
  await other.goto(server.url);
  await waitForState(other, ["playing"]);
  const aside = await until("the corrupt save moved aside in IndexedDB",
                            () => storedFile(other, "/data", "/data/Load.corrupt.json"), 20000);
  assert.equal(aside, garbage, "the corrupt save is kept as it was");
  const fresh = JSON.parse(await until("a fresh save", () => storedFile(other, "/data", "/data/Load.json")));
  assert.equal(fresh.money, 0, "the game starts afresh");
  console.log("corrupt save: moved aside as Load.corrupt.json, a fresh save beside it");
} finally {
  await browser.close();
  server.close();
}
