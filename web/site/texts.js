'use strict';
// The page's texts in the reader's language: the desktop's translations
// (translations.js, made from its .ts files), looked up by the desktop's
// context and English text, so that both show the same words. Without a
// translation a text stays English, as on the desktop.
const Texts = (() => {
  const tables = typeof VORLIX_TRANSLATIONS === 'object' ? VORLIX_TRANSLATIONS : {};

  // The first of the reader's languages that has translations, by its full
  // tag or its language alone; English otherwise. ?lang=xx chooses one.
  function chosenLanguage() {
    const asked = new URLSearchParams(location.search).get('lang');
    const wanted = asked ? [asked] : (navigator.languages || [navigator.language || 'en']);
    for (const tag of wanted) {
      if (tables[tag]) return tag;
      const base = tag.split('-')[0];
      if (tables[base]) return base;
    }
    return 'en';
  }

  const language = chosenLanguage();
  const table = tables[language] || {};
  const numbers = new Intl.NumberFormat(language);
  const plural = new Intl.PluralRules(language);
  const categoryOrder = ['zero', 'one', 'two', 'few', 'many', 'other'];
  const categories = plural.resolvedOptions().pluralCategories
    .slice().sort((a, b) => categoryOrder.indexOf(a) - categoryOrder.indexOf(b));

  // The text of source in context; with count, the plural form for it, with
  // %n and %Ln replaced by the count.
  function tr(context, source, count) {
    let text = table[context + '\u0004' + source];
    if (Array.isArray(text)) {
      const form = Math.max(0, categories.indexOf(plural.select(count)));
      text = text[Math.min(form, text.length - 1)];
    }
    if (typeof text !== 'string' || text === '') text = source;
    if (count !== undefined) text = text.replace(/%L?n/g, numbers.format(count));
    return text;
  }

  // Fills %1 to %9 in one pass, so that a value holding "%2" stays as it is.
  function arg(text, ...values) {
    return text.replace(/%([1-9])/g, (whole, digit) =>
      digit <= values.length ? String(values[digit - 1]) : whole);
  }

  function number(value, fractionDigits) {
    if (fractionDigits === undefined) return numbers.format(value);
    return new Intl.NumberFormat(language, {
      minimumFractionDigits: fractionDigits, maximumFractionDigits: fractionDigits,
    }).format(value);
  }

  function list(items) {
    return new Intl.ListFormat(language, { type: 'conjunction' }).format(items);
  }

  // A text of a window description without its mnemonic marks: "&Start"
  // reads "Start", "&&" stays one "&".
  function withoutMnemonic(text) {
    return text.replace(/&(&?)/g, '$1');
  }

  // Translates the texts marked in the page: data-tr (the element's text,
  // as the window description writes it), data-tr-label (its accessible
  // name), data-tr-title (its tip) and data-tr-alt (a picture's text).
  function translatePage(context) {
    document.documentElement.lang = language;
    for (const element of document.querySelectorAll('[data-tr]'))
      element.textContent = withoutMnemonic(tr(context, element.dataset.tr));
    for (const element of document.querySelectorAll('[data-tr-title]'))
      element.title = tr(context, element.dataset.trTitle);
    for (const element of document.querySelectorAll('[data-tr-label]'))
      element.setAttribute('aria-label', tr(context, element.dataset.trLabel));
    for (const element of document.querySelectorAll('[data-tr-alt]'))
      element.alt = tr(context, element.dataset.trAlt);
  }

  return { language, tr, arg, number, list, translatePage };
})();
