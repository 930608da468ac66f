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
<context>
    <name>ScoreChart</name>
    <message numerus="yes">
        <source>At the start %Ln of 28 letters match; no generation yet.</source>
        <translation>
            <numerusform>At the start %Ln of 28 letters matches; no generation yet.</numerusform>
            <numerusform>At the start %Ln of 28 letters match; no generation yet.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusTexts</name>
    <message numerus="yes">
        <source>Generation %1: %Ln of 28 letters match.</source>
        <translation>
            <numerusform>Generation %1: %Ln of 28 letters matches.</numerusform>
            <numerusform>Generation %1: %Ln of 28 letters match.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Step to generation %1, stopped before any offspring was bred: %Ln of 28 letters match.</source>
        <translation>
            <numerusform>Step to generation %1, stopped before any offspring was bred: %Ln of 28 letters matches.</numerusform>
            <numerusform>Step to generation %1, stopped before any offspring was bred: %Ln of 28 letters match.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reached the phrase in %Ln generations.</source>
        <translation>
            <numerusform>Reached the phrase in %Ln generation.</numerusform>
            <numerusform>Reached the phrase in %Ln generations.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Stopped at the limit of %Ln generations; %1 of 28 letters match.</source>
        <translation>
            <numerusform>Stopped at the limit of %Ln generation; %1 of 28 letters match.</numerusform>
            <numerusform>Stopped at the limit of %Ln generations; %1 of 28 letters match.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Paused at generation %1; %Ln of 28 letters match.</source>
        <translation>
            <numerusform>Paused at generation %1; %Ln of 28 letters matches.</numerusform>
            <numerusform>Paused at generation %1; %Ln of 28 letters match.</numerusform>
        </translation>
    </message>
</context>
</TS>
