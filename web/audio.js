// Browsers keep a page's sound suspended until the player taps: the page calls this on the
// first tap (and on later ones, in case the browser suspended it again).
Module['petriResumeAudio'] = function () {
  try {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
      }
    }
  } catch (e) { /* sound stays off */ }
};
