<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>Horalto</source>
        <translation>Horalto</translation>
    </message>
    <message>
        <source>Change application settings</source>
        <translation>Programmeinstellungen ändern</translation>
    </message>
    <message>
        <source>Show information about the application</source>
        <translation>Informationen über das Programm anzeigen</translation>
    </message>
    <message>
        <source>Show documentation, shortcuts and usage information</source>
        <translation>Dokumentation, Tastenkürzel und Hinweise zur Bedienung anzeigen</translation>
    </message>
    <message>
        <source>Apply changes to the timestamps of the images</source>
        <translation>Änderungen an den Zeitstempeln der Bilder übernehmen</translation>
    </message>
    <message>
        <source>Undo the last set of timestamp changes</source>
        <translation>Die letzten Änderungen an den Zeitstempeln rückgängig machen</translation>
    </message>
    <message>
        <source>Load images</source>
        <translation>Bilder laden</translation>
    </message>
    <message>
        <source>Clear list of loaded images</source>
        <translation>Liste der geladenen Bilder leeren</translation>
    </message>
    <message>
        <source>Change the timestamps of the photos by this value (positive and negative values can be used)</source>
        <translation>Die Zeitstempel der Fotos um diesen Wert ändern (positive und negative Werte sind möglich)</translation>
    </message>
    <message>
        <source>Please Wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>%v of %m</source>
        <translation>%v von %m</translation>
    </message>
    <message>
        <source>Fixing time</source>
        <translation>Zeit wird korrigiert</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Dateien werden geladen</translation>
    </message>
    <message>
        <source>Supported Files(%1)</source>
        <translation>Unterstützte Dateien(%1)</translation>
    </message>
    <message>
        <source>Select files</source>
        <translation>Dateien auswählen</translation>
    </message>
    <message>
        <source>Application language changed</source>
        <translation>Sprache der Anwendung geändert</translation>
    </message>
    <message>
        <source>The application language has been changed.
The application needs to be restarted to use the new language.</source>
        <translation>Die Sprache der Anwendung wurde geändert.
Die Anwendung muss neu gestartet werden, um die neue Sprache zu verwenden.</translation>
    </message>
    <message>
        <source>Continue working</source>
        <translation>Weiterarbeiten</translation>
    </message>
    <message>
        <source>Quit now</source>
        <translation>Jetzt beenden</translation>
    </message>
    <message>
        <source>Continue?</source>
        <translation>Fortfahren?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Trying to alter/set timezone of %1 CR3 images.
The CR3 format does not support timezone information.
All other values except the timezone will work normally.</source>
        <translation>Es wird versucht, die Zeitzone von %1 CR3-Bildern zu ändern oder zu setzen.
Das CR3-Format unterstützt keine Zeitzoneninformation.
Alle anderen Werte außer der Zeitzone werden normal geändert.</translation>
    </message>
    <message>
        <source>%1 files do not have any timezone information set and you have not specified a timezone to use.
If you continue your computers local timezone will be used.

Warning: Adding the timezone to an image can not be undone.</source>
        <translation>%1 Dateien enthalten keine Zeitzoneninformation, und Sie haben keine Zeitzone angegeben.
Wenn Sie fortfahren, wird die lokale Zeitzone Ihres Computers verwendet.

Warnung: Das Hinzufügen der Zeitzone zu einem Bild kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>%1 files would be assigned a recording time prior to the 1st of January 1972 00:00:00.
The files system time can&apos;t be altered to times before this point.
If you continue the files date/time according to your operating system might not be correct (i.e. displayed as a date in the future or simply stuck at the 1st of January 1972).
The EXIF timestamps can handle this situation and dates prior to the 1st of January 1972 00:00:00 will be saved correctly.</source>
        <translation>%1 Dateien würden eine Aufnahmezeit vor dem 1. Januar 1972 00:00:00 erhalten.
Die Dateisystemzeit kann nicht auf Zeitpunkte vor diesem Datum gesetzt werden.
Wenn Sie fortfahren, ist das Datum bzw. die Uhrzeit der Dateien laut Betriebssystem möglicherweise falsch (z. B. als Datum in der Zukunft angezeigt oder auf dem 1. Januar 1972 stehen geblieben).
Die EXIF-Zeitstempel sind davon nicht betroffen; Daten vor dem 1. Januar 1972 00:00:00 werden dort korrekt gespeichert.</translation>
    </message>
    <message>
        <source>The following %1 files could not be fixed:
%2

 Do you want to keep the changes in the other files</source>
        <translation>Die folgenden %1 Dateien konnten nicht korrigiert werden:
%2

 Möchten Sie die Änderungen an den anderen Dateien behalten?</translation>
    </message>
    <message>
        <source>Keep changes</source>
        <translation>Änderungen behalten</translation>
    </message>
    <message>
        <source>Undo Changes</source>
        <translation>Änderungen rückgängig machen</translation>
    </message>
    <message>
        <source>The following %1 files could not be restored:
%2</source>
        <translation>Die folgenden %1 Dateien konnten nicht wiederhergestellt werden:
%2</translation>
    </message>
    <message>
        <source>%1 (changed by another program since it was loaded)</source>
        <translation>%1 (seit dem Laden von einem anderen Programm geändert)</translation>
    </message>
    <message>
        <source>%1 (the time zone %2 does not exist)</source>
        <translation>%1 (die Zeitzone %2 gibt es nicht)</translation>
    </message>
    <message>
        <source>%1 (the temporary file %2 blocks every write: a write of this photo is still running, or an interrupted one left it behind)</source>
        <translation>%1 (die temporäre Datei %2 verhindert jedes Schreiben: ein Schreibvorgang dieses Fotos läuft noch, oder ein abgebrochener hat sie zurückgelassen)</translation>
    </message>
    <message>
        <source>%1 (changed since it was fixed)</source>
        <translation>%1 (seit der Korrektur geändert)</translation>
    </message>
    <message>
        <source>%1 (holds %2 twice, with different values)</source>
        <translation>%1 (enthält %2 zweimal, mit verschiedenen Werten)</translation>
    </message>
    <message>
        <source>%1 (ExifTool did not take %2)</source>
        <translation>%1 (ExifTool hat %2 nicht übernommen)</translation>
    </message>
    <message>
        <source>%1 (its dates could not be read when it was loaded)</source>
        <translation>%1 (seine Daten konnten beim Laden nicht gelesen werden)</translation>
    </message>
    <message>
        <source>%1 (the new time lies outside the years 1 to 9999, which a date can hold)</source>
        <translation>%1 (die neue Zeit liegt außerhalb der Jahre 1 bis 9999, die ein Datum fassen kann)</translation>
    </message>
    <message>
        <source>%1 (the file is no longer there)</source>
        <translation>%1 (die Datei ist nicht mehr vorhanden)</translation>
    </message>
    <message>
        <source>%1 (it holds no date to write)</source>
        <translation>%1 (enthält kein Datum, das geschrieben werden kann)</translation>
    </message>
    <message>
        <source>%1 (holds %2 in only some of its EXIF records)</source>
        <translation>%1 (enthält %2 nur in einigen seiner EXIF-Datensätze)</translation>
    </message>
    <message>
        <source>%1 (holds %2 in only some of its IPTC blocks)</source>
        <translation>%1 (enthält %2 nur in einigen seiner IPTC-Blöcke)</translation>
    </message>
    <message>
        <source>%1 (ExifTool could not write it)</source>
        <translation>%1 (ExifTool konnte die Datei nicht schreiben)</translation>
    </message>
    <message>
        <source>%1 (ExifTool did not answer; the file may have been written)</source>
        <translation>%1 (ExifTool hat nicht geantwortet; die Datei wurde vielleicht geschrieben)</translation>
    </message>
    <message>
        <source>%1 (holds %2 as text that is no date, which ExifTool could not write back)</source>
        <translation>%1 (enthält %2 als Text, der kein Datum ist und den ExifTool nicht zurückschreiben könnte)</translation>
    </message>
</context>
<context>
    <name>datetime_format</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>Change the date display format</source>
        <translation>Anzeigeformat des Datums ändern</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>TT/MM/JJJJ</translation>
    </message>
    <message>
        <source>DD.MM.YYYY</source>
        <translation>TT.MM.JJJJ</translation>
    </message>
    <message>
        <source>DD-MM-YYYY</source>
        <translation>TT-MM-JJJJ</translation>
    </message>
    <message>
        <source>YYYY/MM/DD</source>
        <translation>JJJJ/MM/TT</translation>
    </message>
    <message>
        <source>YYYY.MM.DD</source>
        <translation>JJJJ.MM.TT</translation>
    </message>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>JJJJ-MM-TT</translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation>MM/TT/JJJJ</translation>
    </message>
    <message>
        <source>Change the time display format</source>
        <translation>Anzeigeformat der Uhrzeit ändern</translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <translation>hh:mm:ss</translation>
    </message>
    <message>
        <source>hh:mm</source>
        <translation>hh:mm</translation>
    </message>
</context>
<context>
    <name>dialog_settings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
</context>
<context>
    <name>table_data_model</name>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Recording Time</source>
        <translation>Aufnahmezeit</translation>
    </message>
    <message>
        <source>New Recording Time</source>
        <translation>Neue Aufnahmezeit</translation>
    </message>
</context>
<context>
    <name>time_adjustment</name>
    <message>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>Sekunde</translation>
    </message>
    <message>
        <source>Timezone (h)</source>
        <translation>Zeitzone (h)</translation>
    </message>
</context>
</TS>
