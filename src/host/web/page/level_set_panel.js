// The page's panel of level sets: the kept sets, each with its buttons (play, download,
// share link, edit, delete), a set loaded from a .dat file (the picker, or a file dropped
// on the page), and the message of a refused link. While the panel is open the keys are
// its own. level_sets.js makes it for the page's session: the set played or edited, and
// how to play or edit another.
window.zentrikSetPanel = function (session) {
  'use strict';
  var store = window.zentrikSetStore;
  var panel = null;
  var list = null;
  var status = null;
  var linkField = null;
  var picker = null;

  function element(tag, attributes, text) {
    var made = document.createElement(tag);
    for (var name in attributes) made.setAttribute(name, attributes[name]);
    if (text) made.textContent = text;
    return made;
  }

  function button(text, title, action) {
    var made = element('button', { type: 'button', title: title || text }, text);
    made.addEventListener('click', function (event) {
      action();
      event.currentTarget.blur();
    });
    return made;
  }

  function showRefusal(refusal) {
    var box = document.getElementById('levels-message');
    if (!box) {
      box = element('div', { id: 'levels-message', role: 'alert' });
      document.body.appendChild(box);
    }
    box.textContent = refusal + ' ';
    var own = element('a', { href: store.pageAddress() }, 'Играть уровни игры');
    own.addEventListener('click', function (event) { event.preventDefault(); session.playSet(null); });
    box.appendChild(own);
  }

  function say(text) {
    if (status) status.textContent = text;
  }

  function download(set) {
    var link = element('a', { href: URL.createObjectURL(new Blob([set.bytes], { type: 'application/octet-stream' })),
                              download: set.name + '.dat' });
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  function copyLink(set) {
    var address = store.shareLink(set.bytes);
    linkField.value = address;
    linkField.hidden = false;
    linkField.select();
    var copied = navigator.clipboard ? navigator.clipboard.writeText(address) : Promise.reject();
    copied.then(function () { say('Ссылка на набор «' + set.name + '» скопирована.'); },
                function () { say('Скопируйте ссылку на набор «' + set.name + '» из поля ниже.'); });
  }

  function forget(set) {
    if (!window.confirm('Удалить набор «' + set.name + '» из браузера?')) return;
    store.forgetSet(set.name);
    say('Набор «' + set.name + '» удалён.');
    showSets();
  }

  function showSets() {
    list.textContent = '';
    var sets = store.keptSets();
    if (sets.length === 0) list.appendChild(element('li', {}, 'Наборов пока нет.'));
    sets.forEach(function (set) {
      var check = store.checkSet(set.bytes);
      var row = element('li', { 'data-set': set.name });
      row.appendChild(element('span', { class: 'set-name' },
                              set.name + ' — ' + (check.fault ? 'испорчен' : store.levelCount(check.records))));
      if (!check.fault) {
        row.appendChild(button('Играть', 'Играть этот набор', function () { session.playSet(set.bytes); }));
        row.appendChild(button('Скачать', 'Скачать как ' + set.name + '.dat', function () { download(set); }));
        row.appendChild(button('Ссылка', 'Скопировать ссылку на набор', function () { copyLink(set); }));
      }
      row.appendChild(button('Править', 'Открыть в редакторе', function () { session.editSet(set.name); }));
      row.appendChild(button('Удалить', 'Удалить из браузера', function () { forget(set); }));
      list.appendChild(row);
    });
  }

  // Loads a set from a file: checked, then kept under the file's name.
  function loadFile(file) {
    if (file.size > store.largestSet) {
      say('Файл «' + file.name + '» не загружен: ' + store.faultText(store.faults.tooLarge) + '.');
      openPanel();
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var check = store.checkSet(bytes);
      var kept = store.keptSetWithBytes(bytes);
      if (check.fault) {
        say('Файл «' + file.name + '» не загружен: ' +
            store.faultText(check.fault, check.level, check.character) + '.');
      } else if (kept) {
        say('Этот набор уже есть: «' + kept.name + '».');
      } else {
        var name = store.freeName(store.nameFromFile(file.name));
        say(store.keepSet(name, bytes) ? 'Набор «' + name + '» загружен: ' + store.levelCount(check.records) + '.'
                                       : 'Браузер не сохранил набор: его хранилище переполнено или выключено.');
      }
      openPanel();
    });
  }

  function buildPanel() {
    panel = element('div', { id: 'levels-panel', role: 'dialog', 'aria-label': 'Наборы уровней', hidden: '' });
    panel.appendChild(element('h2', {}, 'Наборы уровней'));
    panel.appendChild(element('p', { id: 'levels-played' }));
    list = element('ul', { id: 'levels-list' });
    panel.appendChild(list);
    picker = element('input', { type: 'file', accept: '.dat', id: 'levels-file', hidden: '' });
    picker.addEventListener('change', function () {
      if (picker.files.length) loadFile(picker.files[0]);
      picker.value = '';
    });
    panel.appendChild(picker);
    var actions = element('p', { class: 'levels-actions' });
    actions.appendChild(button('Загрузить из файла…', 'Загрузить набор из файла .dat', function () { picker.click(); }));
    actions.appendChild(button('Новый набор', 'Новый набор в редакторе',
                               function () { session.editSet(store.freeName('levels')); }));
    if (session.played() || session.edited()) {
      actions.appendChild(button('Играть уровни игры', 'Вернуться к уровням игры', function () { session.playSet(null); }));
    }
    actions.appendChild(button('Закрыть', 'Закрыть (Esc)', closePanel));
    panel.appendChild(actions);
    panel.appendChild(element('p', { class: 'levels-hint' }, 'Файл .dat можно и перетащить на страницу.'));
    status = element('p', { id: 'levels-status', 'aria-live': 'polite' });
    panel.appendChild(status);
    linkField = element('input', { id: 'levels-link', type: 'text', readonly: '', hidden: '' });
    panel.appendChild(linkField);
    document.body.appendChild(panel);
  }

  function openPanel() {
    var played = session.played();
    var edited = session.edited();
    document.getElementById('levels-played').textContent =
        edited ? 'Редактируется набор «' + edited + '».'
        : played ? 'Сейчас играется набор «' + played.name + '» (' +
                   store.levelCount(store.checkSet(played.bytes).records) + ').'
                 : 'Сейчас играются уровни игры.';
    showSets();
    panel.hidden = false;
  }

  function closePanel() {
    panel.hidden = true;
    linkField.hidden = true;
  }

  // While the panel is open, keys are the panel's, not the game's (this listener comes
  // before the program's).
  function keepKeysFromTheGame(event) {
    if (!panel || panel.hidden) return;
    event.stopImmediatePropagation();
    if (event.key === 'Escape' && event.type === 'keydown') closePanel();
  }

  function acceptDroppedFiles() {
    window.addEventListener('dragover', function (event) {
      if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0) {
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
      }
    });
    window.addEventListener('drop', function (event) {
      if (!event.dataTransfer || event.dataTransfer.files.length === 0) return;
      event.preventDefault();
      loadFile(event.dataTransfer.files[0]);
    });
  }

  window.addEventListener('keydown', keepKeysFromTheGame, true);
  window.addEventListener('keyup', keepKeysFromTheGame, true);
  window.addEventListener('keypress', keepKeysFromTheGame, true);
  // Once the page is there: the panel, hidden, and files dropped on the page taken.
  function build() {
    buildPanel();
    acceptDroppedFiles();
  }
  return { build: build, open: openPanel, say: say, showRefusal: showRefusal };
};
