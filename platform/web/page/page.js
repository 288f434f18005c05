// The page's side of catbox: the loading bar, the persistent folder mounted on IndexedDB before
// the game starts (by one page of the address at a time), and the script a ?script=NAME address
// asks for, fetched beside the page.
"use strict";
(() => {
  const query = new URLSearchParams(location.search);
  const script = query.get("script");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const loading = document.getElementById("loading");
  // The player's folder lives in IndexedDB; a script runs on a fresh folder kept in memory.
  const dataDir = script ? "/run" : "/data";
  const args = ["--data-dir", dataDir];
  if (script) args.push("--script", "/script.txt");
  for (const name of ["seed", "dt"]) if (query.has(name)) args.push("--" + name, query.get(name));
  if (query.has("verbose")) args.push("--verbose");

  const fail = (message) => {
    document.getElementById("errors").append("catbox: " + message + "\n");
    document.body.dataset.state = "failed";
  };

  const readSave = () => {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    Module.addRunDependency("catbox-save");
    FS.syncfs(true, (error) => {
      if (error) fail("cannot read the save from IndexedDB: " + error);
      Module.removeRunDependency("catbox-save");
    });
  };

  window.Module = {
    arguments: args,
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Emscripten reports its downloads as "Downloading data... (done/total)".
    setStatus: (text) => {
      if (document.body.dataset.state === "blocked") return;
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/);
      if (m) fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, "");
    },
    monitorRunDependencies: (left) => {
      if (left === 0) loading.style.display = "none";
    },
    preRun: [() => {
      if (!script) {
        // One page of an address plays its stored save: a second would load it and write over
        // the first one's progress. The page holds the lock for as long as it lives; a page that
        // cannot take it says so and never starts the game.
        if (!navigator.locks) return readSave();
        Module.addRunDependency("catbox-tab");
        navigator.locks.request("catbox-save", { ifAvailable: true }, (lock) => {
          if (!lock) {
            status.textContent = "catbox is already open in another tab";
            document.getElementById("bar").style.display = "none";
            loading.style.display = "flex";
            document.body.dataset.state = "blocked";
            return;
          }
          readSave();
          Module.removeRunDependency("catbox-tab");
          return new Promise(() => {});
        });
      } else {
        FS.mkdir(dataDir);
        Module.addRunDependency("catbox-script");
        fetch(script).then((response) => {
          if (!response.ok) throw new Error(response.status + " " + response.statusText);
          return response.text();
        }).then((text) => {
          FS.writeFile("/script.txt", text);
          Module.removeRunDependency("catbox-script");
        }).catch((e) => fail("cannot fetch the script " + script + ": " + e.message));
      }
    }],
    onAbort: (what) => fail("stopped: " + what),
  };
})();
