// The page's level sets. A share link, index.html#levels=<the set file's bytes in
// base64url>, plays that set instead of the game's levels, with a hall of fame of its
// own; a link that is too long or holds no set is refused with a message, and no game
// starts. The page keeps sets in the browser's storage ("Zentrik/sets/NAME"), loads
// them from a .dat file (the picker, or a file dropped on the page), downloads them as
// .dat files and gives their share links (the panel, level_set_panel.js; the bytes, names and
// storage, level_set_store.js); index.html#edit=NAME starts the level editor on one of them
// (level_editor.js gives it the mouse, touches and on-screen keys). The program checks
// every set by the level file's rules (zentrik_check_set) before the page keeps or
// plays it.
(function () {
  'use strict';
  var store = window.zentrikSetStore;
  var setFolder = '/sets';
  var Module = window.Module;

  // --- The share link the page was opened with --------------------------------------

  var played = null;  // { name, bytes } of the set being played, null for the game's own
  var edited = null;  // the name of the set under edit, null when the game is played
  var refusal = null;
  var panel = null;

  function linkedSetText() {
    var match = /(?:^#|&)levels=([^&]*)/.exec(location.hash);
    return match ? match[1] : null;
  }

  function refuseLink(reason) {
    refusal = 'Ссылка не открыта: ' + reason + '. Игра не начата.';
    Module.noInitialRun = true;
    panel.showRefusal(refusal);
  }

  function openLink() {
    var text = linkedSetText();
    if (text === null) return;
    if (text.length > store.largestLink) {
      refuseLink('она длиннее ' + store.largestLink + ' знаков, а набор уровней в ссылке — не больше ' +
                 store.largestSet / 1024 + ' КБ');
      return;
    }
    var bytes = store.fromBase64Url(text);
    if (bytes === null) {
      refuseLink('в ней испорчен набор уровней (это не base64url)');
      return;
    }
    var kept = store.keptSetWithBytes(bytes);
    // A kept set of that name holds other bytes (it was edited since): the link's set
    // gets a name of its own.
    played = { name: kept ? kept.name : store.freeName('shared-' + store.shortKey(bytes)), bytes: bytes,
               kept: !!kept };
    var path = setFolder + '/' + played.name + '.dat';
    Module.arguments = ['--levels', path];
    addPreRun(function () {
      Module.FS.mkdirTree(setFolder);
      Module.FS.writeFile(path, bytes);
    });
  }

  // index.html#edit=NAME: the editor on the kept set NAME (a new set when none is kept).
  function openEditor() {
    var match = /(?:^#|&)edit=([^&]*)/.exec(location.hash);
    if (!match) return;
    var wanted = '';
    try { wanted = decodeURIComponent(match[1]); } catch (e) { /* a broken name: the default */ }
    edited = store.nameFromFile(wanted);
    Module.arguments = ['--edit', setFolder + '/' + edited + '.dat'];
  }

  // Leaving the page while the editor runs loses what it has not saved (F2): asked first.
  var editorLeft = false;
  function mayLeaveEditor() {
    if (edited === null || editorLeft) return true;
    editorLeft = window.confirm('Редактор не закрыт: несохранённые изменения пропадут. Уйти из редактора?');
    return editorLeft;
  }
  // Closing or reloading the tab while the editor runs: the browser asks first.
  window.addEventListener('beforeunload', function (event) {
    if (edited === null || editorLeft) return;
    event.preventDefault();
    event.returnValue = '';
  });

  function editSet(name) {
    if (!mayLeaveEditor()) return;
    location.hash = 'edit=' + name;
    location.reload();
  }

  // The editor's button: the set being played, or a new one.
  function editPlayedOrNew() {
    editSet(played ? played.name : store.freeName('levels'));
  }

  function playSet(bytes) {
    if (!mayLeaveEditor()) return;
    location.hash = bytes ? 'levels=' + store.toBase64Url(bytes) : '';
    location.reload();
  }

  function addPreRun(step) {
    var steps = Module.preRun;
    Module.preRun = steps ? (Array.isArray(steps) ? steps : [steps]) : [];
    Module.preRun.push(step);
  }

  // The program refused the linked set: it is not kept, and no game starts.
  function onLevelsRefused(fault, level, character) {
    refusal = 'Ссылка не открыта: ' + store.faultText(fault, level, character) + '. Игра не начата.';
    played = null;
    panel.showRefusal(refusal);
  }

  // A linked set that the program takes is kept with the page's sets, to be found again.
  function keepLinkedSet() {
    if (!played || played.kept || store.checkSet(played.bytes).fault) return;
    played.kept = store.keepSet(played.name, played.bytes);
  }

  // --- The program's start and end ----------------------------------------------------

  function onReady(previous) {
    return function () {
      if (previous) previous.apply(this, arguments);
      keepLinkedSet();
      // The editor's button starts another editor only once this one is left.
      ['levels', 'editor'].forEach(function (id) {
        var opener = document.getElementById(id);
        if (opener) opener.disabled = id === 'editor' && edited !== null;
      });
    };
  }

  panel = window.zentrikSetPanel({
    played: function () { return played; },
    edited: function () { return edited; },
    playSet: playSet,
    editSet: editSet
  });
  openEditor();
  if (!edited) openLink();
  Module.onLevelsRefused = onLevelsRefused;
  Module.onRuntimeInitialized = onReady(Module.onRuntimeInitialized);
  var ended = Module.onProgramEnded;
  Module.onProgramEnded = function (status) {
    if (edited) {
      editorLeft = true;
      // Once the editor is left, the page's sets: the one just made, to play or share.
      var note = document.getElementById('note');
      note.style.display = '';
      note.textContent = 'Редактор закрыт.';
      document.getElementById('editor').disabled = false;
      panel.say(store.keptSets().some(function (set) { return set.name === edited; })
          ? 'Набор «' + edited + '» сохранён в браузере.' : 'Набор «' + edited + '» не был сохранён (F2).');
      panel.open();
    } else if (refusal === null && ended) {
      ended(status);  // a refused set's message stays
    }
  };
  document.addEventListener('DOMContentLoaded', function () {
    panel.build();
    var opener = document.getElementById('levels');
    if (opener) opener.addEventListener('click', function (event) { panel.open(); event.currentTarget.blur(); });
    var editor = document.getElementById('editor');
    if (editor) editor.addEventListener('click', function (event) { editPlayedOrNew(); event.currentTarget.blur(); });
    if (refusal) panel.showRefusal(refusal);
  });
  window.zentrikLevelSets = { shareLink: store.shareLink, checkSet: store.checkSet, openPanel: panel.open,
                              editing: function () { return edited !== null; } };
})();
