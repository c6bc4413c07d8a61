// The game's private data folder (/data) kept in the browser's local storage.
//
// Every file the game saves there is copied into storage synchronously, inside the same
// call that saves it: the game replaces a save by writing a temporary file and renaming it
// over the old one, and the rename is refused (no space) when storage does not take the
// new contents, so the game never reports a save that a reload would lose. At start the
// stored files are laid back into /data before the game reads anything.
//
// One tab at a time owns the storage (a Web Lock held for the life of the page); a second
// tab is told the data is in use and runs without storage, so two tabs never overwrite
// each other's saves.

var PetriStorage = (function () {
  var PREFIX = 'petri:file:';
  var ROOT = '/data';
  var LOCK = 'petri-data-folder';
  var state = { owner: false, inUse: false, failures: 0 };

  function store() {
    try { return window.localStorage; } catch (e) { return null; }
  }

  function toText(bytes) {
    var out = '';
    for (var i = 0; i < bytes.length; i += 8192)
      out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return out;
  }

  function toBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  function absolute(path) {
    path = String(path);
    if (path.charAt(0) !== '/') path = FS.cwd() + '/' + path;
    return PATH.normalize(path);
  }

  function kept(path) {
    if (!state.owner) return false;
    if (path.indexOf(ROOT + '/') !== 0) return false;
    var name = path.substring(path.lastIndexOf('/') + 1);
    // Temporaries of a save in progress and the folder's lock file stay in memory.
    return !/\.tmp$/.test(name) && name !== '.petri.lock';
  }

  function save(path, bytes) {
    var s = store();
    if (!s) throw new Error('no storage');
    s.setItem(PREFIX + path, toText(bytes));
  }

  function forget(path) {
    var s = store();
    if (s) s.removeItem(PREFIX + path);
  }

  function refused(path, error) {
    state.failures++;
    console.warn('petri: storage refused ' + path + ': ' + error);
    return new FS.ErrnoError(28);  // ENOSPC
  }

  function restore() {
    var s = store();
    if (!s) return;
    FS.mkdirTree(ROOT);
    var keys = [];
    for (var i = 0; i < s.length; ++i) {
      var key = s.key(i);
      if (key && key.indexOf(PREFIX) === 0) keys.push(key);
    }
    keys.forEach(function (key) {
      var path = key.substring(PREFIX.length);
      if (path.indexOf(ROOT + '/') !== 0 || path.indexOf('/../') >= 0) return;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, toBytes(s.getItem(key)));
    });
  }

  function hook() {
    var rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      var from = absolute(oldPath);
      var to = absolute(newPath);
      if (kept(to)) {
        try {
          save(to, FS.readFile(from));
        } catch (e) {
          if (e instanceof FS.ErrnoError) throw e;
          throw refused(to, e);
        }
      }
      rename(oldPath, newPath);
      if (kept(from)) forget(from);
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      unlink(path);
      var at = absolute(path);
      if (kept(at)) forget(at);
    };
    var close = FS.close;
    FS.close = function (stream) {
      var path = stream && stream.path ? absolute(stream.path) : '';
      var wrote = stream && (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
      close(stream);
      if (wrote && kept(path)) {
        try {
          save(path, FS.readFile(path));
        } catch (e) {
          throw refused(path, e);
        }
      }
    };
  }

  // Runs before the game: takes the lock, lays the stored files back, then lets it start.
  function start(onInUse) {
    FS.mkdirTree(ROOT);
    addRunDependency('petri-storage');
    var begin = function (owner) {
      state.owner = owner;
      state.inUse = !owner;
      if (owner) {
        try { restore(); } catch (e) { console.warn('petri: stored files unreadable: ' + e); }
      } else if (onInUse) {
        onInUse();
      }
      hook();
      removeRunDependency('petri-storage');
    };
    if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (!lock) { begin(false); return undefined; }
        begin(true);
        return new Promise(function () {});  // held until the page goes away
      }).catch(function (e) { console.warn('petri: no lock: ' + e); begin(true); });
    } else {
      begin(true);
    }
  }

  return { start: start, state: state };
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  PetriStorage.start(Module['onStorageInUse']);
});
Module['PetriStorage'] = PetriStorage;
