// The page around the game: passes the address's settings to the game, fills the screen,
// shows loading progress and notices, and gives the game vibration and the clipboard.
(function () {
  'use strict';
  var statusBox = document.getElementById('status');
  var noticeBox = document.getElementById('notice');
  var shareBox = document.getElementById('share');
  var canvas = document.getElementById('canvas');
  var pastedText = '';

  // A notice stays until closed, or for `ms` when given (a passing word).
  var noticeTimer = null;
  function notice(said, ms) {
    noticeBox.querySelector('span').textContent = said;
    noticeBox.style.display = 'block';
    if (noticeTimer !== null) clearTimeout(noticeTimer);
    noticeTimer = ms ? setTimeout(function () {
      noticeBox.style.display = 'none';
      noticeTimer = null;
    }, ms) : null;
  }
  noticeBox.querySelector('button').addEventListener('click', function () {
    noticeBox.style.display = 'none';
  });
  shareBox.querySelector('button').addEventListener('click', function () {
    shareBox.style.display = 'none';
  });

  // ?seed=1&fixed-step&report&fps&scene=Library&designs=all&max-units=150&scene-pixels=0
  // &frame-pixels=0
  function argumentsFromAddress() {
    var args = [];
    var query = new URLSearchParams(window.location.search);
    ['seed', 'scene', 'designs', 'max-units', 'scene-pixels', 'frame-pixels'].forEach(function (name) {
      var value = query.get(name);
      if (value !== null && value !== '') args.push('--' + name, value);
    });
    ['fixed-step', 'report', 'fps', 'verbose'].forEach(function (name) {
      if (query.has(name)) args.push('--' + name);
    });
    return args;
  }

  // The page's texts in the player's language (the game's language files), or the page's
  // own English before the game has started or where a language lacks one.
  function text(key, english) {
    if (!window.Module || !Module.calledRun || !Module.ccall) return english;
    var p = Module.ccall('petri_page_text', 'number', ['string'], [key]);
    if (!p) return english;
    var found = Module.UTF8ToString(p);
    Module._free(p);
    return found || english;
  }

  // The clipboard: copying is allowed after a tap on most browsers; the code is also shown
  // selectable, and the game is told whether the browser took it, so that neither the page
  // nor the game says "copied" unless it was.
  function copySettled(copied) {
    if (window.Module && Module._petri_clipboard_settled) Module._petri_clipboard_settled(copied ? 1 : 0);
  }
  function selectShared(area, title) {
    title.textContent = text('page_share_refused',
      'Not copied: this browser keeps its clipboard closed to the page. ' +
      'The code below is selected: copy it from there.');
    area.focus({ preventScroll: true });
    area.select();
    copySettled(false);
  }
  function copy(shared) {
    pastedText = shared;
    var area = shareBox.querySelector('textarea');
    area.value = shared;
    shareBox.style.display = 'block';
    var title = document.getElementById('share-title');
    title.textContent = text('page_share_title', 'Share code');
    if (navigator.clipboard && navigator.clipboard.writeText) {
      var written;
      try {
        written = navigator.clipboard.writeText(shared);
      } catch (e) {
        written = Promise.reject(e);
      }
      written.then(function () {
        title.textContent = text('page_share_title', 'Share code') + ': ' +
          text('designer_share_copied', 'Copied to the clipboard');
        copySettled(true);
      }, function () { selectShared(area, title); });
    } else {
      selectShared(area, title);
    }
  }

  // Text the player pasted into the page, or last read from the clipboard where allowed;
  // whether the browser refused the last read (the game then asks for a paste by hand).
  var readRefused = false;
  document.addEventListener('paste', function (e) {
    var pasted = e.clipboardData && e.clipboardData.getData('text/plain');
    if (pasted) pastedText = pasted;
  });
  function refreshPasted() {
    if (!navigator.clipboard || !navigator.clipboard.readText) {
      readRefused = true;
      return;
    }
    var read;
    try {
      read = navigator.clipboard.readText();
    } catch (e) {
      read = Promise.reject(e);
    }
    read.then(function (got) {
      readRefused = false;
      if (got) pastedText = got;
    }, function () { readRefused = true; });
  }

  // A larger face a name needs did not arrive (offline, or missing from the server): told
  // once a page, briefly; the game asks again when a text next needs it.
  var faceMissingTold = false;
  function faceMissing() {
    if (faceMissingTold) return;
    faceMissingTold = true;
    notice(text('page_face_missing', 'A font this name needs could not be loaded, so some of ' +
      'its characters show as boxes. The name itself is kept as typed; the font is tried ' +
      'again when it is next needed.'), 8000);
  }

  // The on-screen keyboard: while a text field in the game edits, a hidden text box has
  // the focus, so a phone shows its keyboard; each character typed there goes to the game
  // as typed text (and its delete key as Backspace), and the box is emptied again. A real
  // keyboard's keys still reach the game as keys: the box lets their key-down events
  // through and keeps their key-press events (the game would get the text twice).
  var keyboardBox = document.getElementById('keyboard');
  var composing = false;
  function keyboard(show) {
    if (show) {
      keyboardBox.value = '';
      keyboardBox.focus({ preventScroll: true });
    } else if (document.activeElement === keyboardBox) {
      keyboardBox.blur();
    }
  }
  function typed(text) {
    if (text && window.Module && Module.ccall) Module.ccall('petri_type_text', null, ['string'], [text]);
  }
  keyboardBox.addEventListener('keypress', function (e) { e.stopPropagation(); });
  keyboardBox.addEventListener('compositionstart', function () { composing = true; });
  keyboardBox.addEventListener('compositionend', function (e) {
    composing = false;
    typed(e.data);
    keyboardBox.value = '';
  });
  keyboardBox.addEventListener('input', function (e) {
    if (composing || e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') {
      if (window.Module && Module.ccall) Module.ccall('petri_type_backspace', null, [], []);
    } else if (e.inputType && e.inputType.indexOf('insert') === 0) {
      typed(e.data !== null && e.data !== undefined ? e.data : keyboardBox.value);
    }
    keyboardBox.value = '';
  });

  function vibrate(ms) {
    if (navigator.vibrate) {
      try { navigator.vibrate(ms); } catch (e) { /* not allowed here */ }
    }
  }

  var opened = performance.now();
  window.petriFirstFrameMs = null;
  function firstFrame() {
    window.petriFirstFrameMs = performance.now() - opened;
    statusBox.style.display = 'none';
    console.log('petri: first frame after ' + Math.round(window.petriFirstFrameMs) + ' ms');
  }

  // Browsers start sound only after a tap: the first one wakes the game's audio.
  function wakeAudio() {
    if (window.Module && Module.petriResumeAudio) Module.petriResumeAudio();
    refreshPasted();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
    window.addEventListener(name, wakeAudio, { capture: true, passive: true });
  });

  // A hidden page may be ended without another frame: the game saves its run first.
  function hidden() {
    if (window.Module && Module.ccall && Module.calledRun) Module.ccall('petri_page_hidden', null, [], []);
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') hidden();
  });
  window.addEventListener('pagehide', hidden);

  // No page scrolling or pinch zoom under the game.
  ['touchmove', 'gesturestart', 'gesturechange'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });

  window.Module = {
    canvas: canvas,
    arguments: argumentsFromAddress(),
    petriPage: { vibrate: vibrate, copy: copy, pasted: function () { return pastedText; },
      readRefused: function () { return readRefused && !pastedText; },
      faceMissing: faceMissing, firstFrame: firstFrame, notice: notice, keyboard: keyboard },
    onStorageInUse: function () {
      notice('Petri is open in another tab. This tab keeps nothing it saves: close it and ' +
        'use the other tab, or close the other tab and reload this one.');
    },
    setStatus: function (text) {
      if (window.petriFirstFrameMs === null && text) statusBox.textContent = text;
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { notice('Petri stopped: ' + what); },
  };
  window.addEventListener('error', function (e) {
    if (window.petriFirstFrameMs === null) statusBox.textContent = 'Petri could not start: ' + e.message;
  });
})();
