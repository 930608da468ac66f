#!/usr/bin/env python3
"""Writes the translations of the desktop's .ts files as a script for the page.

Usage: translations.py OUTPUT.js FILE.ts...

Each file's language is the part of its name after the last underscore
(ui_de.ts: de, ui_pt_BR.ts: pt-BR). The script defines
VORLIX_TRANSLATIONS = {language: {context + "\\u0004" + source: text}}, where
text is a string, or for a text with %n a list of its plural forms in the
file's order. Unfinished and obsolete translations are left out, so the
page shows the English text, as the desktop does.
"""
import json
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def language_of(path):
    parts = Path(path).stem.split("_")[1:]
    return "-".join(parts) if parts else None


def messages(path):
    root = ElementTree.parse(path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name", default="")
        for message in context.iter("message"):
            source = message.findtext("source", default="")
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "obsolete",
                                                                   "vanished"):
                continue
            forms = [form.text or "" for form in translation.findall("numerusform")]
            text = forms if message.get("numerus") == "yes" else (translation.text or "")
            if text:
                yield name + "\u0004" + source, text


def main(output, paths):
    tables = {}
    for path in sorted(paths):
        language = language_of(path)
        if language:
            tables.setdefault(language, {}).update(messages(path))
    text = json.dumps(tables, ensure_ascii=False, sort_keys=True, indent=0)
    Path(output).write_text("// Generated from the desktop's translations.\n"
                            "var VORLIX_TRANSLATIONS = " + text + ";\n", encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
