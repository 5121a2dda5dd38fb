// The game's data folder, /data, kept in the browser's IndexedDB. The folder itself is in memory (the
// stored values' SQLite file and its journal, the analytics log); its saved copy is loaded before main
// runs, and what changed is copied back in one transaction after every frame that wrote the stored
// values, and when the page is hidden or closed. Only one tab of the game keeps the folder: a second
// tab plays in memory, and so does a browser that refuses storage or runs out of room. While `keeps`
// is false the game's notice says that progress will not be saved.
(function () {
  "use strict";
  const folder = "/data";
  const dbName = "sprintway";
  const storeName = "files";
  const lockName = "sprintway-data";
  const ownerKey = "sprintway-data-owner";
  const openTimeoutMs = 5000;
  const retryMs = 2000;
  const heartbeatMs = 1000;

  let db = null;
  // Each saved file's mtime and size as they were saved: only what differs is copied again.
  const saved = new Map();
  // Written by the store since the last save, whatever their marks say (a write in the same
  // millisecond at the same size would look unchanged).
  const forced = new Set();
  let inFlight = false;
  let again = false;
  let retry = null;

  const storage = {
    keeps: true,
    // Why not: "second tab", "refused" (no IndexedDB, or it would not open), "no room".
    reason: "",
    owner: false,
    saves: 0,
    failures: 0,
    wrote(file) {
      for (const suffix of ["", "-wal", "-journal"]) forced.add(file + suffix);
      save(false);
    },
    // Copies what changed now, even while another copy is on its way.
    flush() {
      save(true);
    },
  };
  Module["sprintwayStorage"] = storage;

  function inMemory(reason, error) {
    storage.keeps = false;
    storage.reason = reason;
    console.warn("Stored values: " + reason + (error ? " (" + error + ")" : "") +
                 "; progress is kept in memory only");
  }

  function markOf(stat) {
    return stat.mtime.getTime() + ":" + stat.size;
  }

  function walk(dir, out) {
    for (const name of FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = dir + "/" + name;
      const stat = FS.stat(path);
      if (FS.isDir(stat.mode)) walk(path, out);
      else if (FS.isFile(stat.mode)) out.set(path, markOf(stat));
    }
    return out;
  }

  function scheduleRetry() {
    if (retry !== null) return;
    retry = setTimeout(() => {
      retry = null;
      save(false);
    }, retryMs);
  }

  function save(now) {
    if (!storage.owner || !db) return;
    if (inFlight && !now) {
      again = true;
      return;
    }
    const files = walk(folder, new Map());
    const changed = [];
    files.forEach((mark, path) => {
      if (forced.has(path) || saved.get(path) !== mark) changed.push({path: path, mark: mark});
    });
    const removed = [...saved.keys()].filter((path) => !files.has(path));
    forced.clear();
    if (changed.length === 0 && removed.length === 0) return;
    const failed = (error) => {
      inFlight = false;
      storage.failures++;
      for (const change of changed) forced.add(change.path);
      const reason = error && error.name === "QuotaExceededError" ? "no room" : "refused";
      if (storage.keeps || storage.reason !== reason) inMemory(reason, error);
      scheduleRetry();
    };
    let tx;
    try {
      tx = db.transaction(storeName, "readwrite");
      const store = tx.objectStore(storeName);
      for (const change of changed) store.put(FS.readFile(change.path), change.path);
      for (const path of removed) store.delete(path);
    } catch (error) {
      if (tx) {
        try {
          tx.abort();
        } catch (ignored) {
          // already finished
        }
      }
      failed(error);
      return;
    }
    inFlight = true;
    tx.oncomplete = () => {
      inFlight = false;
      storage.saves++;
      for (const change of changed) saved.set(change.path, change.mark);
      for (const path of removed) saved.delete(path);
      if (!storage.keeps && storage.reason !== "second tab") {
        storage.keeps = true;
        storage.reason = "";
        console.info("Stored values: saved again");
      }
      if (again) {
        again = false;
        save(false);
      }
    };
    tx.onabort = () => failed(tx.error);
    // Sent at once rather than at the end of this task: a page closed right after still saves.
    if (tx.commit) tx.commit();
  }

  function open() {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error("IndexedDB did not open in time")), openTimeoutMs);
      let request;
      try {
        request = indexedDB.open(dbName, 1);
      } catch (error) {
        clearTimeout(timer);
        reject(error);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(storeName);
      request.onsuccess = () => {
        clearTimeout(timer);
        resolve(request.result);
      };
      request.onerror = () => {
        clearTimeout(timer);
        reject(request.error);
      };
    });
  }

  // The browser may close the database under the page (the site's data cleared while it plays): the
  // page then opens a fresh one and copies the whole folder into it.
  function connect(database) {
    db = database;
    db.onclose = () => {
      db = null;
      inFlight = false;
      saved.clear();
      inMemory("refused", "the browser closed the database");
      setTimeout(reconnect, retryMs);
    };
  }

  function reconnect() {
    open().then((database) => {
      connect(database);
      save(true);
    }, () => setTimeout(reconnect, retryMs));
  }

  function makeFolders(path) {
    let at = "";
    for (const part of path.split("/").slice(1, -1)) {
      at += "/" + part;
      try {
        FS.mkdir(at);
      } catch (exists) {
        // there already
      }
    }
  }

  function load(database) {
    return new Promise((resolve, reject) => {
      const tx = database.transaction(storeName, "readonly");
      const cursor = tx.objectStore(storeName).openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return;
        const path = at.key;
        let data = at.value;
        if (data instanceof ArrayBuffer) data = new Uint8Array(data);
        // Only files of this folder, as this script saved them.
        if (typeof path === "string" && path.startsWith(folder + "/") && !path.includes("/../") &&
            data instanceof Uint8Array) {
          try {
            makeFolders(path);
            FS.writeFile(path, data);
            saved.set(path, markOf(FS.stat(path)));
          } catch (error) {
            reject(error);
            return;
          }
        }
        at.continue();
      };
      tx.oncomplete = () => resolve(database);
      tx.onabort = () => reject(tx.error);
    });
  }

  // Web Locks where the browser has them; else a heartbeat in localStorage. A tab that finds the
  // folder taken never takes it over later: the other tab may still save on top of it.
  // A reload may find the lock of the page it replaces not yet let go: a few tries, a moment apart.
  function claim(tries = 4) {
    if (typeof navigator === "object" && navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks
            .request(lockName, {ifAvailable: true}, (lock) => {
              if (lock === null && tries > 1) {
                setTimeout(() => resolve(claim(tries - 1)), 150);
                return undefined;
              }
              resolve(lock !== null);
              // Held for the page's life.
              return lock ? new Promise(() => {}) : undefined;
            })
            .catch(() => resolve(heartbeat()));
      });
    }
    return Promise.resolve(heartbeat());
  }

  function heartbeat() {
    const me = Math.random().toString(36).slice(2);
    try {
      const other = JSON.parse(localStorage.getItem(ownerKey) || "null");
      if (other && other.id !== me && Date.now() - other.at < 3 * heartbeatMs) return false;
      const beat = () => localStorage.setItem(ownerKey, JSON.stringify({id: me, at: Date.now()}));
      beat();
      setInterval(beat, heartbeatMs);
      addEventListener("pagehide", () => localStorage.removeItem(ownerKey));
    } catch (unavailable) {
      // No localStorage either: nothing to share the folder with.
    }
    return true;
  }

  Module["preRun"] = [].concat(Module["preRun"] || []);
  Module["preRun"].push(function () {
    try {
      FS.mkdir(folder);
    } catch (exists) {
      // there already
    }
    addRunDependency("sprintway-storage");
    claim()
        .then((owner) => {
          storage.owner = owner;
          if (!owner) inMemory("second tab");
          return open().then(load, (error) => {
            inMemory("refused", error);
            return null;
          });
        })
        .then((database) => {
          if (database && storage.owner) connect(database);
          else if (database) database.close();
        }, (error) => inMemory("refused", error))
        .finally(() => removeRunDependency("sprintway-storage"));
    if (typeof document === "object") {
      document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") save(true);
      });
      addEventListener("pagehide", () => save(true));
    }
  });
})();
