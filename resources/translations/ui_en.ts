<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>LetterRow</name>
    <message numerus="yes">
        <source>%1 of %2 match; positions %3 differ</source>
        <translation>
            <numerusform>%1 of %2 match; position %3 differs</numerusform>
            <numerusform>%1 of %2 match; positions %3 differ</numerusform>
        </translation>
    </message>
</context>
</TS>
