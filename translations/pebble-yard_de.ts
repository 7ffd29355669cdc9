<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>an interactive modeller of blobby (metaball) surfaces</source>
        <translation>ein interaktiver Modellierer für weiche (Metaball-)Flächen</translation>
    </message>
    <message>
        <source>Pebble Yard builds models from blobby fields in live 3D work views, shows BMP,
GIF, PCX, Targa and TIFF pictures and edits POV-Ray scene scripts, all in one window.</source>
        <translation>Pebble Yard baut Modelle aus weichen Feldern in lebendigen 3D-Arbeitsansichten,
zeigt BMP-, GIF-, PCX-, Targa- und TIFF-Bilder und bearbeitet POV-Ray-Szenenskripte,
alles in einem Fenster.</translation>
    </message>
    <message>
        <source>Models (.qmd), pictures (.bmp, .gif, .pcx, .tga, .tif) or POV-Ray scripts (.pov) to open.</source>
        <translation>Zu öffnende Modelle (.qmd), Bilder (.bmp, .gif, .pcx, .tga, .tif) oder POV-Ray-Skripte (.pov).</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Zeigt diese Hilfe und beendet sich.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Zeigt die Version und beendet sich.</translation>
    </message>
    <message>
        <source>Usage: %1 [options] %2</source>
        <translation>Aufruf: %1 [Optionen] %2</translation>
    </message>
    <message>
        <source>%1: %2
%3
%1 --help lists the options
</source>
        <translation>%1: %2
%3
%1 --help listet die Optionen auf
</translation>
    </message>
    <message>
        <source>%1: %2
%1 --help lists the options
</source>
        <translation>%1: %2
%1 --help listet die Optionen auf
</translation>
    </message>
</context>
<context>
    <name>CommandName</name>
    <message>
        <source>Sizer Tool</source>
        <translation>Größenwerkzeug</translation>
    </message>
    <message>
        <source>Translate Tool</source>
        <translation>Verschiebewerkzeug</translation>
    </message>
    <message>
        <source>Rotate Tool</source>
        <translation>Drehwerkzeug</translation>
    </message>
    <message>
        <source>Select Tool</source>
        <translation>Auswahlwerkzeug</translation>
    </message>
    <message>
        <source>Render with POVRay</source>
        <translation>Mit POVRay rendern</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Help Contents</source>
        <translation>Hilfe-Inhalt</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>One Page</source>
        <translation>Eine Seite</translation>
    </message>
    <message>
        <source>Two Pages</source>
        <translation>Zwei Seiten</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation>Seite einpassen</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>POVRay v2.2 Renderer</source>
        <translation>POVRay-v2.2-Renderer</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Rendern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Render Quality</source>
        <translation>Renderqualität</translation>
    </message>
    <message>
        <source>W:</source>
        <translation>B:</translation>
    </message>
    <message>
        <source>H:</source>
        <translation>H:</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Volume Visualization Parameters</source>
        <translation>Parameter der Volumendarstellung</translation>
    </message>
    <message>
        <source>Special Case Decomp (Better, More Polygons)</source>
        <translation>Sonderfälle zerlegen (besser, mehr Polygone)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Detail Level (Smaller is Smoother)</source>
        <translation>Detailstufe (kleiner ist glatter)</translation>
    </message>
    <message>
        <source>Modeling Parametes</source>
        <translation>Modellierparameter</translation>
    </message>
    <message>
        <source>Z-Buffer (HSR)</source>
        <translation>Z-Puffer (HSR)</translation>
    </message>
    <message>
        <source>Inner-Polygon Shading</source>
        <translation>Schattierung im Polygon</translation>
    </message>
    <message>
        <source>Anti-Alias (Perfect Display)</source>
        <translation>Kantenglättung (perfekt)</translation>
    </message>
    <message>
        <source>Wireframe (No Filling)</source>
        <translation>Drahtgitter (ungefüllt)</translation>
    </message>
    <message>
        <source>Backface Cull (HSR)</source>
        <translation>Backface-Culling (HSR)</translation>
    </message>
    <message>
        <source>Auto-Field Tracking</source>
        <translation>Auto-Feldverfolgung</translation>
    </message>
    <message>
        <source>Fast Wireframe</source>
        <translation>Schnelles Gitter</translation>
    </message>
    <message>
        <source>Standard Solid</source>
        <translation>Standard gefüllt</translation>
    </message>
    <message>
        <source>High Quality Solid</source>
        <translation>Hochwertig gefüllt</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Field Modify</source>
        <translation>Feld ändern</translation>
    </message>
    <message>
        <source>Distortion (X, Y, Z)</source>
        <translation>Verzerrung (X, Y, Z)</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Object View</source>
        <translation>Objektansicht</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Attr..</source>
        <translation>Attr..</translation>
    </message>
    <message>
        <source>Modify..</source>
        <translation>Ändern..</translation>
    </message>
    <message>
        <source>Export Mesh</source>
        <translation>Netz exportieren</translation>
    </message>
    <message>
        <source>File Format</source>
        <translation>Dateiformat</translation>
    </message>
    <message>
        <source>Go to Line</source>
        <translation>Gehe zu Zeile</translation>
    </message>
    <message>
        <source>&amp;Line number:</source>
        <translation>&amp;Zeilennummer:</translation>
    </message>
    <message>
        <source>Pebble Yard (v1.0a)</source>
        <translation>Pebble Yard (v1.0a)</translation>
    </message>
    <message>
        <source>Copyright (c) 2026 the Pebble Yard developers</source>
        <translation>Copyright (c) 2026 die Entwickler von Pebble Yard</translation>
    </message>
    <message>
        <source>Recommended System: 24-bit color display, Pentium w/ 16megs, and Win95/NT</source>
        <translation>Empfohlenes System: 24-Bit-Farbanzeige, Pentium mit 16 MB und Win95/NT</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Now printing</source>
        <translation>Jetzt wird gedruckt</translation>
    </message>
    <message>
        <source>&apos;%s&apos; on the</source>
        <translation>„%s“ auf</translation>
    </message>
    <message>
        <source>%s on %s</source>
        <translation>%s an %s</translation>
    </message>
    <message>
        <source>C&amp;olour...</source>
        <translation>&amp;Farbe...</translation>
    </message>
    <message>
        <source>&amp;Carve</source>
        <translation>&amp;Negativ</translation>
    </message>
    <message>
        <source>Centre (X, Y, Z)</source>
        <translation>Mitte (X, Y, Z)</translation>
    </message>
</context>
<context>
    <name>DocTemplate</name>
    <message>
        <source>Pebble Model (*.QMD)</source>
        <translation>Pebble-Modell (*.QMD)</translation>
    </message>
    <message>
        <source>Image Files (*.*)</source>
        <translation>Bilddateien (*.*)</translation>
    </message>
    <message>
        <source>POVRay 2.2 (*.POV)</source>
        <translation>POVRay 2.2 (*.POV)</translation>
    </message>
</context>
<context>
    <name>ExportMeshDlg</name>
    <message>
        <source>Wavefront OBJ with normals (*.obj)</source>
        <translation>Wavefront OBJ mit Normalen (*.obj)</translation>
    </message>
    <message>
        <source>Binary STL (*.stl)</source>
        <translation>Binäres STL (*.stl)</translation>
    </message>
    <message>
        <source>Binary PLY with normals (*.ply)</source>
        <translation>Binäres PLY mit Normalen (*.ply)</translation>
    </message>
    <message>
        <source>OFF (*.off)</source>
        <translation>OFF (*.off)</translation>
    </message>
    <message>
        <source>Binary glTF 2.0 (*.glb)</source>
        <translation>Binäres glTF 2.0 (*.glb)</translation>
    </message>
    <message>
        <source>3MF for printers (*.3mf)</source>
        <translation>3MF für Drucker (*.3mf)</translation>
    </message>
    <message>
        <source>The view shows detail %1. Half of it or less gives a finer mesh for printing.</source>
        <translation>Die Ansicht zeigt Detail %1. Die Hälfte davon oder weniger ergibt ein feineres Netz für den Druck.</translation>
    </message>
</context>
<context>
    <name>FileAccessLimit</name>
    <message>
        <source>This system cannot limit a program&apos;s file access (Landlock).</source>
        <translation>Dieses System kann den Dateizugriff eines Programms nicht einschränken (Landlock).</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Special file</source>
        <translation>Spezialdatei</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>FindReplaceDialog</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>&amp;Ersetzen durch:</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>Nur ganzes &amp;Wort</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Nach oben</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>E&amp;rsetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Pebble Yard Help</source>
        <translation>Pebble Yard – Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
</context>
<context>
    <name>ImageViewWindow</name>
    <message>
        <source>Unknown image format!</source>
        <translation>Unbekanntes Bildformat!</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New	Ctrl+N</source>
        <translation>&amp;Neu	Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>Ö&amp;ffnen...	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Close	Ctrl+W</source>
        <translation>S&amp;chließen	Ctrl+W</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>&amp;Speichern	Ctrl+S</translation>
    </message>
    <message>
        <source>Save &amp;As...	Ctrl+Shift+S</source>
        <translation>Speichern &amp;unter...	Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau...</translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation>&amp;Drucken...	Ctrl+P</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Drucker&amp;einrichtung...</translation>
    </message>
    <message>
        <source>E&amp;xit	Alt+F4, Ctrl+Q</source>
        <translation>&amp;Beenden	Alt+F4, Ctrl+Q</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>Arrange &amp;Icons</source>
        <translation>&amp;Symbole anordnen</translation>
    </message>
    <message>
        <source>C&amp;lose All</source>
        <translation>&amp;Alle schließen</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>Neues &amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Using help</source>
        <translation>Hilfe &amp;verwenden</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In	Ctrl++</source>
        <translation>Ver&amp;größern	Ctrl++</translation>
    </message>
    <message>
        <source>Zoom &amp;Out	Ctrl+-</source>
        <translation>Ver&amp;kleinern	Ctrl+-</translation>
    </message>
    <message>
        <source>&amp;Actual Size (1:1)	Ctrl+0</source>
        <translation>&amp;Originalgröße (1:1)	Ctrl+0</translation>
    </message>
    <message>
        <source>&amp;Fit to Window	Ctrl+Shift+F</source>
        <translation>An &amp;Fenster anpassen	Ctrl+Shift+F</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>&amp;Rückgängig	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo	Ctrl+Shift+Z</source>
        <translation>&amp;Wiederherstellen	Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>&amp;Cut	Ctrl+X</source>
        <translation>&amp;Ausschneiden	Ctrl+X</translation>
    </message>
    <message>
        <source>C&amp;opy	Ctrl+C</source>
        <translation>&amp;Kopieren	Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>&amp;Einfügen	Ctrl+V</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>&amp;Löschen	Del</translation>
    </message>
    <message>
        <source>C&amp;lear All	Ctrl+Del</source>
        <translation>Alles lö&amp;schen	Ctrl+Del</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Find...	Ctrl+F</source>
        <translation>&amp;Suchen...	Ctrl+F</translation>
    </message>
    <message>
        <source>&amp;Replace...	Ctrl+H</source>
        <translation>&amp;Ersetzen...	Ctrl+H</translation>
    </message>
    <message>
        <source>&amp;Next	F3</source>
        <translation>&amp;Weitersuchen	F3</translation>
    </message>
    <message>
        <source>&amp;Go to Line...	Ctrl+G</source>
        <translation>Gehe zu &amp;Zeile...	Ctrl+G</translation>
    </message>
    <message>
        <source>&amp;Render</source>
        <translation>&amp;Rendern</translation>
    </message>
    <message>
        <source>&amp;Render with POVRay v2.2...</source>
        <translation>&amp;Rendern mit POVRay v2.2...</translation>
    </message>
    <message>
        <source>&amp;Delete Field	Del</source>
        <translation>Feld &amp;löschen	Del</translation>
    </message>
    <message>
        <source>D&amp;uplicate Field	Ctrl+D</source>
        <translation>Feld &amp;duplizieren	Ctrl+D</translation>
    </message>
    <message>
        <source>&amp;Reset View	Home</source>
        <translation>Ansicht &amp;zurücksetzen	Home</translation>
    </message>
    <message>
        <source>&amp;Frame All	F</source>
        <translation>Alles ein&amp;passen	F</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Select Tool	S</source>
        <translation>&amp;Auswahlwerkzeug	S</translation>
    </message>
    <message>
        <source>&amp;Rotate Tool	R</source>
        <translation>&amp;Drehwerkzeug	R</translation>
    </message>
    <message>
        <source>&amp;Translate Tool	T</source>
        <translation>&amp;Verschiebewerkzeug	T</translation>
    </message>
    <message>
        <source>Si&amp;zer Tool	Z</source>
        <translation>&amp;Größenwerkzeug	Z</translation>
    </message>
    <message>
        <source>&amp;Object List...</source>
        <translation>&amp;Objektliste...</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importieren</translation>
    </message>
    <message>
        <source>&amp;DXF...</source>
        <translation>&amp;DXF...</translation>
    </message>
    <message>
        <source>&amp;Mesh (OBJ, STL, PLY, OFF, DXF)...</source>
        <translation>&amp;Netz (OBJ, STL, PLY, OFF, DXF)...</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>&amp;POVRay...</source>
        <translation>&amp;POVRay...</translation>
    </message>
    <message>
        <source>&amp;Mesh...</source>
        <translation>&amp;Netz...</translation>
    </message>
    <message>
        <source>&amp;Modeler</source>
        <translation>&amp;Modellierer</translation>
    </message>
    <message>
        <source>Raytrace...</source>
        <translation>Raytracing...</translation>
    </message>
    <message>
        <source>&amp;Model</source>
        <translation>&amp;Modell</translation>
    </message>
    <message>
        <source>&amp;Objects</source>
        <translation>&amp;Objekte</translation>
    </message>
    <message>
        <source>&amp;Add Blob...</source>
        <translation>&amp;Blob hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Add Field...</source>
        <translation>&amp;Feld hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>O&amp;ptionen</translation>
    </message>
    <message>
        <source>&amp;Volume Options...</source>
        <translation>&amp;Volumenoptionen...</translation>
    </message>
    <message>
        <source>&amp;Modeler Settings...</source>
        <translation>&amp;Modellierer-Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Contents	F1</source>
        <translation>&amp;Inhalt	F1</translation>
    </message>
    <message>
        <source>About &amp;Qt...</source>
        <translation>Über &amp;Qt...</translation>
    </message>
</context>
<context>
    <name>ModelMessage</name>
    <message>
        <source>MOSSAlloc Heap Error</source>
        <translation>MOSSAlloc-Heap-Fehler</translation>
    </message>
    <message>
        <source>Heap Error</source>
        <translation>Heap-Fehler</translation>
    </message>
    <message>
        <source>MOSSFree Heap Error</source>
        <translation>MOSSFree-Heap-Fehler</translation>
    </message>
    <message>
        <source>Surface Too Fine</source>
        <translation>Fläche zu fein</translation>
    </message>
    <message>
        <source>The surface at cell size %1 would need endlessly many triangles, more than the %2 one surface may have. Choose a larger cell size (a coarser detail); the model keeps its last surface.</source>
        <translation>Die Fläche bei Zellgröße %1 bräuchte unendlich viele Dreiecke, mehr als die %2, die eine Fläche haben darf. Wählen Sie eine größere Zellgröße (ein gröberes Detail); das Modell behält seine letzte Fläche.</translation>
    </message>
    <message>
        <source>The surface at cell size %1 would need about %2 triangles, more than the %3 one surface may have. Choose a larger cell size (a coarser detail); the model keeps its last surface.</source>
        <translation>Die Fläche bei Zellgröße %1 bräuchte etwa %2 Dreiecke, mehr als die %3, die eine Fläche haben darf. Wählen Sie eine größere Zellgröße (ein gröberes Detail); das Modell behält seine letzte Fläche.</translation>
    </message>
    <message>
        <source>The surface at cell size %1 would need more than %2 triangles, more than the %3 one surface may have. Choose a larger cell size (a coarser detail); the model keeps its last surface.</source>
        <translation>Die Fläche bei Zellgröße %1 bräuchte mehr als %2 Dreiecke, mehr als die %3, die eine Fläche haben darf. Wählen Sie eine größere Zellgröße (ein gröberes Detail); das Modell behält seine letzte Fläche.</translation>
    </message>
    <message>
        <source>Surface Too Costly</source>
        <translation>Fläche zu aufwendig</translation>
    </message>
    <message>
        <source>The surface of %1 fields at cell size %2 would take more work than one surface may: every point of it sums a term of each field, and it would need about %3 triangles. Choose a larger cell size (a coarser detail) or use fewer fields; the model keeps its last surface.</source>
        <translation>Die Fläche aus %1 Feldern bei Zellgröße %2 wäre mehr Arbeit, als eine Fläche kosten darf: Jeder ihrer Punkte summiert einen Term jedes Feldes, und sie bräuchte etwa %3 Dreiecke. Wählen Sie eine größere Zellgröße (ein gröberes Detail) oder weniger Felder; das Modell behält seine letzte Fläche.</translation>
    </message>
    <message>
        <source>The surface of %1 fields at cell size %2 would take more work than one surface may: every point of it sums a term of each field. Choose a larger cell size (a coarser detail) or use fewer fields; the model keeps its last surface.</source>
        <translation>Die Fläche aus %1 Feldern bei Zellgröße %2 wäre mehr Arbeit, als eine Fläche kosten darf: Jeder ihrer Punkte summiert einen Term jedes Feldes. Wählen Sie eine größere Zellgröße (ein gröberes Detail) oder weniger Felder; das Modell behält seine letzte Fläche.</translation>
    </message>
</context>
<context>
    <name>PolygonizeProgress</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>
%1 triangles</source>
        <translation>
%1 Dreiecke</translation>
    </message>
</context>
<context>
    <name>PovRenderJob</name>
    <message>
        <source>POV-Ray is not installed. Install it with your package manager (on Debian: apt install povray), then try again.</source>
        <translation>POV-Ray ist nicht installiert. Installieren Sie es mit Ihrer Paketverwaltung (unter Debian: apt install povray) und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>No folder for the render: %1</source>
        <translation>Kein Ordner für das Rendern: %1</translation>
    </message>
    <message>
        <source>The render folder %1 has a name POV-Ray cannot be given.</source>
        <translation>Der Render-Ordner %1 hat einen Namen, den POV-Ray nicht annimmt.</translation>
    </message>
    <message>
        <source>The scene cannot be written for POV-Ray: %1</source>
        <translation>Die Szene kann nicht für POV-Ray geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Rendern</translation>
    </message>
    <message>
        <source>Raytrace</source>
        <translation>Raytracing</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>POV-Ray could not be started: %1</source>
        <translation>POV-Ray konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source> It stopped abnormally.</source>
        <translation> Es wurde unerwartet beendet.</translation>
    </message>
    <message>
        <source> It ended with status %1.</source>
        <translation> Es endete mit Status %1.</translation>
    </message>
    <message>
        <source> It wrote no picture.</source>
        <translation> Es hat kein Bild geschrieben.</translation>
    </message>
    <message>
        <source>The picture is in %1.</source>
        <translation>Das Bild liegt in %1.</translation>
    </message>
    <message>
        <source>the script</source>
        <translation>das Skript</translation>
    </message>
    <message>
        <source>the model</source>
        <translation>das Modell</translation>
    </message>
    <message>
        <source>POV-Ray is rendering %1...</source>
        <translation>POV-Ray rendert %1...</translation>
    </message>
    <message>
        <source>POV-Ray could not render %1.</source>
        <translation>POV-Ray konnte %1 nicht rendern.</translation>
    </message>
    <message>
        <source>POV-Ray&apos;s file access cannot be limited: %1</source>
        <translation>Der Dateizugriff von POV-Ray kann nicht eingeschränkt werden: %1</translation>
    </message>
    <message>
        <source>%1 cannot be made.</source>
        <translation>%1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source> It was not started, since its file access could not be limited.</source>
        <translation> Es wurde nicht gestartet, da sein Dateizugriff nicht eingeschränkt werden konnte.</translation>
    </message>
</context>
<context>
    <name>PreviewWindow</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Page 1</source>
        <translation>Seite 1</translation>
    </message>
    <message>
        <source>Page %1 - %2</source>
        <translation>Seite %1 - %2</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Fit Page</source>
        <translation>Seite einpassen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>Printer</name>
    <message>
        <source>Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source>&amp;Portrait</source>
        <translation>&amp;Hochformat</translation>
    </message>
    <message>
        <source>&amp;Landscape</source>
        <translation>&amp;Querformat</translation>
    </message>
    <message>
        <source>Paper &amp;size:</source>
        <translation>Papier&amp;größe:</translation>
    </message>
    <message>
        <source>Orientation:</source>
        <translation>Ausrichtung:</translation>
    </message>
</context>
<context>
    <name>QBApp</name>
    <message>
        <source>POV-Ray scene script</source>
        <translation>POV-Ray-Szenenskript</translation>
    </message>
    <message>
        <source>3D work view of the model: pick, turn, move and size its fields with the tool chosen in the toolbox</source>
        <translation>3D-Arbeitsansicht des Modells: Felder mit dem im Werkzeugkasten gewählten Werkzeug auswählen, drehen, verschieben und in der Größe ändern</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Command Bar</source>
        <translation>Befehlsleiste</translation>
    </message>
    <message>
        <source>Toolbox</source>
        <translation>Werkzeugkasten</translation>
    </message>
</context>
<context>
    <name>QBMDIClient</name>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
</context>
<context>
    <name>QBObjectViewDlg</name>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
</context>
<context>
    <name>QBPOVEditView</name>
    <message>
        <source>POVRay v2.2 Disabled</source>
        <translation>POVRay v2.2 abgeschaltet</translation>
    </message>
    <message>
        <source>Sorry, Our gorgeous POVRay Multithreader/in Window Renderer is disabled, the POVRay Team won&apos;t let us include it!</source>
        <translation>Leider ist unser prächtiger POVRay-Multithreader/Im-Fenster-Renderer abgeschaltet: Das POVRay-Team lässt uns ihn nicht mitliefern!</translation>
    </message>
    <message>
        <source>The picture POV-Ray rendered cannot be shown.</source>
        <translation>Das von POV-Ray gerenderte Bild kann nicht gezeigt werden.</translation>
    </message>
</context>
<context>
    <name>QBPOVRenderDlg</name>
    <message>
        <source>0 - Poorest</source>
        <translation>0 - Schlechteste</translation>
    </message>
    <message>
        <source>9 - Best</source>
        <translation>9 - Beste</translation>
    </message>
    <message>
        <source>The width and height of the picture must be whole numbers from 1 to %1.</source>
        <translation>Breite und Höhe des Bildes müssen ganze Zahlen von 1 bis %1 sein.</translation>
    </message>
</context>
<context>
    <name>QBQBMWorkView</name>
    <message>
        <source>Export POVRay</source>
        <translation>POVRay exportieren</translation>
    </message>
    <message>
        <source>POVRay Files (*.POV)</source>
        <translation>POVRay-Dateien (*.POV)</translation>
    </message>
    <message>
        <source>%1 is open with changes that are not saved. Save or close it, then export again.</source>
        <translation>%1 ist mit ungespeicherten Änderungen geöffnet. Speichern oder schließen Sie es und exportieren Sie dann erneut.</translation>
    </message>
    <message>
        <source>Unable to write file %1:
%2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2</translation>
    </message>
    <message>
        <source>The model cannot be raytraced:
%1</source>
        <translation>Das Modell kann nicht geraytract werden:
%1</translation>
    </message>
    <message>
        <source>%1 Files (*.%2)</source>
        <translation>%1-Dateien (*.%2)</translation>
    </message>
    <message>
        <source>Mesh Files (%1)</source>
        <translation>Netzdateien (%1)</translation>
    </message>
    <message>
        <source>Import Mesh</source>
        <translation>Netz importieren</translation>
    </message>
    <message>
        <source>Unable to import file %1:
%2</source>
        <translation>Die Datei %1 kann nicht importiert werden:
%2</translation>
    </message>
    <message>
        <source>Imported %1: %2 triangles</source>
        <translation>%1 importiert: %2 Dreiecke</translation>
    </message>
</context>
<context>
    <name>QBView</name>
    <message>
        <source>Object List - %1</source>
        <translation>Objektliste - %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Field Colour</source>
        <translation>Feldfarbe</translation>
    </message>
</context>
<context>
    <name>RecoveryPrompt</name>
    <message>
        <source>&amp;Recover</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Decide &amp;Later</source>
        <translation>&amp;Später entscheiden</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <source>EXT</source>
        <translation>ERW</translation>
    </message>
    <message>
        <source>CAPS</source>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>RF</translation>
    </message>
    <message>
        <source>OVR</source>
        <translation>ÜB</translation>
    </message>
    <message>
        <source>REC</source>
        <translation>MA</translation>
    </message>
</context>
<context>
    <name>String</name>
    <message>
        <source>Turns the cursor into the Sizer Tool.</source>
        <translation>Macht den Mauszeiger zum Größenwerkzeug.</translation>
    </message>
    <message>
        <source>Turns the cursor into the Translate Tool.</source>
        <translation>Macht den Mauszeiger zum Verschiebewerkzeug.</translation>
    </message>
    <message>
        <source>Turns the cursor into the Rotate Tool.</source>
        <translation>Macht den Mauszeiger zum Drehwerkzeug.</translation>
    </message>
    <message>
        <source>Turns the cursor into the select tool</source>
        <translation>Macht den Mauszeiger zum Auswahlwerkzeug</translation>
    </message>
    <message>
        <source>Imports a mesh: OBJ, STL, PLY, OFF or DXF</source>
        <translation>Importiert ein Netz: OBJ, STL, PLY, OFF oder DXF</translation>
    </message>
    <message>
        <source>Imports a &quot;.DXF&quot; File</source>
        <translation>Importiert eine „.DXF“-Datei</translation>
    </message>
    <message>
        <source>Change Modeler Settings...</source>
        <translation>Einstellungen des Modellierers ändern...</translation>
    </message>
    <message>
        <source>Change or modify Volume Visualization Options</source>
        <translation>Optionen der Volumendarstellung ändern</translation>
    </message>
    <message>
        <source>Change Modeling Parameters</source>
        <translation>Modellierparameter ändern</translation>
    </message>
    <message>
        <source>Dump a POVRay Script and Raytrace the Model...</source>
        <translation>Ein POVRay-Skript ausgeben und das Modell raytracen...</translation>
    </message>
    <message>
        <source>Exports POVRay Files</source>
        <translation>Exportiert POVRay-Dateien</translation>
    </message>
    <message>
        <source>Pulls up a client Object List</source>
        <translation>Öffnet eine Objektliste</translation>
    </message>
    <message>
        <source>Add New Blob to Model</source>
        <translation>Dem Modell einen neuen Blob hinzufügen</translation>
    </message>
    <message>
        <source>Add a Field to first visible Blob.</source>
        <translation>Dem ersten sichtbaren Blob ein Feld hinzufügen.</translation>
    </message>
    <message>
        <source>Exports the shown surfaces as a mesh file (OBJ, STL, PLY, OFF, glTF or 3MF)</source>
        <translation>Exportiert die gezeigten Flächen als Netzdatei (OBJ, STL, PLY, OFF, glTF oder 3MF)</translation>
    </message>
    <message>
        <source>Repeats the last operation that Undo reversed</source>
        <translation>Wiederholt den letzten Schritt, den Rückgängig aufgehoben hat</translation>
    </message>
    <message>
        <source>Placing the view</source>
        <translation>Die Ansicht ausrichten</translation>
    </message>
    <message>
        <source>Turns, moves and zooms the view back to where it started</source>
        <translation>Dreht, verschiebt und zoomt die Ansicht zurück an ihren Anfang</translation>
    </message>
    <message>
        <source>Fits every shown object in the window</source>
        <translation>Passt jedes gezeigte Objekt ins Fenster ein</translation>
    </message>
    <message>
        <source>Deletes the selected field</source>
        <translation>Löscht das ausgewählte Feld</translation>
    </message>
    <message>
        <source>Copies the selected field, slightly offset, and selects the copy</source>
        <translation>Kopiert das ausgewählte Feld leicht versetzt und wählt die Kopie aus</translation>
    </message>
    <message>
        <source>Opens this recently used file</source>
        <translation>Öffnet diese zuletzt verwendete Datei</translation>
    </message>
    <message>
        <source>Moves the caret to a line of the script</source>
        <translation>Setzt die Schreibmarke auf eine Zeile des Skripts</translation>
    </message>
    <message>
        <source>Zoom and fit the picture</source>
        <translation>Das Bild zoomen und einpassen</translation>
    </message>
    <message>
        <source>Shows the picture larger</source>
        <translation>Zeigt das Bild größer</translation>
    </message>
    <message>
        <source>Shows the picture smaller</source>
        <translation>Zeigt das Bild kleiner</translation>
    </message>
    <message>
        <source>Shows the picture at its own size, one screen pixel for each picture pixel</source>
        <translation>Zeigt das Bild in seiner eigenen Größe, ein Bildschirmpixel je Bildpixel</translation>
    </message>
    <message>
        <source>Scales the picture to fit its window, and keeps it fitted as the window changes</source>
        <translation>Passt das Bild in sein Fenster ein und hält es eingepasst, wenn sich das Fenster ändert</translation>
    </message>
    <message>
        <source>Access online help</source>
        <translation>Die Online-Hilfe aufrufen</translation>
    </message>
    <message>
        <source>Help table of contents</source>
        <translation>Inhaltsverzeichnis der Hilfe</translation>
    </message>
    <message>
        <source>Help on using online Help</source>
        <translation>Hilfe zur Verwendung der Online-Hilfe</translation>
    </message>
    <message>
        <source>About the QB application</source>
        <translation>Über die QB-Anwendung</translation>
    </message>
    <message>
        <source>Quits QBApp and prompts to save the documents</source>
        <translation>Beendet QBApp und fragt, ob die Dokumente gespeichert werden sollen</translation>
    </message>
    <message>
        <source>Edit operations</source>
        <translation>Bearbeitungsbefehle</translation>
    </message>
    <message>
        <source>Reverses the last operation</source>
        <translation>Nimmt den letzten Schritt zurück</translation>
    </message>
    <message>
        <source>Cuts the selection and puts it on the Clipboard</source>
        <translation>Schneidet die Auswahl aus und legt sie in die Zwischenablage</translation>
    </message>
    <message>
        <source>Copies the selection and puts it on the Clipboard</source>
        <translation>Kopiert die Auswahl und legt sie in die Zwischenablage</translation>
    </message>
    <message>
        <source>Inserts the clipboard contents at the insertion point</source>
        <translation>Fügt den Inhalt der Zwischenablage an der Einfügemarke ein</translation>
    </message>
    <message>
        <source>Deletes the selection</source>
        <translation>Löscht die Auswahl</translation>
    </message>
    <message>
        <source>Clear the document</source>
        <translation>Das Dokument leeren</translation>
    </message>
    <message>
        <source>Insert a new line</source>
        <translation>Eine neue Zeile einfügen</translation>
    </message>
    <message>
        <source>Edit the current line</source>
        <translation>Die aktuelle Zeile bearbeiten</translation>
    </message>
    <message>
        <source>Creates a new document</source>
        <translation>Erstellt ein neues Dokument</translation>
    </message>
    <message>
        <source>Opens an existing document</source>
        <translation>Öffnet ein vorhandenes Dokument</translation>
    </message>
    <message>
        <source>Saves this document</source>
        <translation>Speichert dieses Dokument</translation>
    </message>
    <message>
        <source>Saves this document with a new name</source>
        <translation>Speichert dieses Dokument unter einem neuen Namen</translation>
    </message>
    <message>
        <source>Reverts changes to last document save</source>
        <translation>Verwirft die Änderungen seit dem letzten Speichern</translation>
    </message>
    <message>
        <source>Print this document</source>
        <translation>Dieses Dokument drucken</translation>
    </message>
    <message>
        <source>Setup this document print characteristics</source>
        <translation>Die Druckeinstellungen dieses Dokuments festlegen</translation>
    </message>
    <message>
        <source>Close this document</source>
        <translation>Dieses Dokument schließen</translation>
    </message>
    <message>
        <source>Display full pages as read-only</source>
        <translation>Ganze Seiten schreibgeschützt anzeigen</translation>
    </message>
    <message>
        <source>Create a new view for this document</source>
        <translation>Eine neue Ansicht dieses Dokuments öffnen</translation>
    </message>
    <message>
        <source>Search/replace operations</source>
        <translation>Suchen und Ersetzen</translation>
    </message>
    <message>
        <source>Finds the specified text</source>
        <translation>Sucht den angegebenen Text</translation>
    </message>
    <message>
        <source>Finds the specified text and changes it</source>
        <translation>Sucht den angegebenen Text und ändert ihn</translation>
    </message>
    <message>
        <source>Finds the next match</source>
        <translation>Sucht die nächste Fundstelle</translation>
    </message>
    <message>
        <source>Window arrangement and selection</source>
        <translation>Fenster anordnen und auswählen</translation>
    </message>
    <message>
        <source>Cascades open windows</source>
        <translation>Ordnet die offenen Fenster überlappend an</translation>
    </message>
    <message>
        <source>Tiles open windows</source>
        <translation>Ordnet die offenen Fenster nebeneinander an</translation>
    </message>
    <message>
        <source>Arranges iconic windows along bottom</source>
        <translation>Ordnet die Fenstersymbole am unteren Rand an</translation>
    </message>
    <message>
        <source>Closes all open windows</source>
        <translation>Schließt alle offenen Fenster</translation>
    </message>
    <message>
        <source>Shows the previous page</source>
        <translation>Zeigt die vorige Seite</translation>
    </message>
    <message>
        <source>Shows the next page</source>
        <translation>Zeigt die nächste Seite</translation>
    </message>
    <message>
        <source>Shows one page at a time</source>
        <translation>Zeigt jeweils eine Seite</translation>
    </message>
    <message>
        <source>Shows two pages side by side</source>
        <translation>Zeigt zwei Seiten nebeneinander</translation>
    </message>
    <message>
        <source>Closes the print preview</source>
        <translation>Schließt die Druckvorschau</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>--MOSS-3D Files--</source>
        <translation>--MOSS-3D-Dateien--</translation>
    </message>
    <message>
        <source>--View Types--</source>
        <translation>--Ansichtsarten--</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>The document could not be opened.</source>
        <translation>Das Dokument konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The document could not be closed.</source>
        <translation>Das Dokument konnte nicht geschlossen werden.</translation>
    </message>
    <message>
        <source>The document could not be read.</source>
        <translation>Das Dokument konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The document could not be written.</source>
        <translation>Das Dokument konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The document has changed.

Save the changes?</source>
        <translation>Das Dokument wurde geändert.

Änderungen speichern?</translation>
    </message>
    <message>
        <source>The document has not changed.</source>
        <translation>Das Dokument wurde nicht geändert.</translation>
    </message>
    <message>
        <source>There is no document manager.</source>
        <translation>Es gibt keine Dokumentverwaltung.</translation>
    </message>
    <message>
        <source>There is not enough memory for the view.</source>
        <translation>Für die Ansicht ist nicht genug Speicher frei.</translation>
    </message>
    <message>
        <source>Document already loaded.</source>
        <translation>Das Dokument ist bereits geladen.</translation>
    </message>
    <message>
        <source>The input does not match the pattern:
&quot;%s&quot;</source>
        <translation>Die Eingabe passt nicht zum Muster:
„%s“</translation>
    </message>
    <message>
        <source>The input holds a character that is not allowed.</source>
        <translation>Die Eingabe enthält ein nicht erlaubtes Zeichen.</translation>
    </message>
    <message>
        <source>The value must lie between %ld and %ld.</source>
        <translation>Der Wert muss zwischen %ld und %ld liegen.</translation>
    </message>
    <message>
        <source>The input is not one of the choices.</source>
        <translation>Die Eingabe ist keine der Auswahlmöglichkeiten.</translation>
    </message>
    <message>
        <source>EXT|CAPS|NUM|SCRL|OVR|REC</source>
        <translation>ERW|UF|NUM|RF|ÜB|MA</translation>
    </message>
    <message>
        <source>   |    |   |    |   |   </source>
        <translation>   |    |   |    |   |   </translation>
    </message>
    <message>
        <source>The text &quot;%s&quot; was not found.</source>
        <translation>Der Text „%s“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>(untitled)</source>
        <translation>(unbenannt)</translation>
    </message>
    <message>
        <source>The file %s could not be read.</source>
        <translation>Die Datei %s konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file %s could not be written.</source>
        <translation>Die Datei %s konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The text of %s has changed.

Save the changes?</source>
        <translation>Der Text von %s wurde geändert.

Änderungen speichern?</translation>
    </message>
    <message>
        <source>%d occurrences were replaced.</source>
        <translation>%d Fundstellen wurden ersetzt.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <source>&apos;%s&apos; not printed. %s.</source>
        <translation>„%s“ wurde nicht gedruckt. %s.</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>Out of disk space</source>
        <translation>Kein Platz mehr auf dem Datenträger</translation>
    </message>
    <message>
        <source>Printing canceled</source>
        <translation>Drucken abgebrochen</translation>
    </message>
    <message>
        <source>Printing aborted in Print Manager</source>
        <translation>Drucken im Druck-Manager abgebrochen</translation>
    </message>
    <message>
        <source>Error encountered during print</source>
        <translation>Beim Drucken ist ein Fehler aufgetreten</translation>
    </message>
    <message>
        <source>Print Error</source>
        <translation>Druckfehler</translation>
    </message>
    <message>
        <source>A drawing operation failed.</source>
        <translation>Ein Zeichenvorgang ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The printer reported an error.</source>
        <translation>Der Drucker hat einen Fehler gemeldet.</translation>
    </message>
    <message>
        <source>A menu could not be built.</source>
        <translation>Ein Menü konnte nicht aufgebaut werden.</translation>
    </message>
    <message>
        <source>The window %s could not be created.</source>
        <translation>Das Fenster %s konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The window %s is not valid.</source>
        <translation>Das Fenster %s ist nicht gültig.</translation>
    </message>
    <message>
        <source>The main window is not valid.</source>
        <translation>Das Hauptfenster ist nicht gültig.</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>Kein Speicher mehr frei.</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Exception</source>
        <translation>Ausnahme</translation>
    </message>
    <message>
        <source>Carry on anyway?</source>
        <translation>Trotzdem weitermachen?</translation>
    </message>
    <message>
        <source>The program met an error it cannot handle.</source>
        <translation>Das Programm ist auf einen Fehler gestoßen, den es nicht behandeln kann.</translation>
    </message>
    <message>
        <source>An unknown exception occurred.</source>
        <translation>Eine unbekannte Ausnahme ist aufgetreten.</translation>
    </message>
    <message>
        <source>Wrote %1 triangles of %2 shown object(s) to %3.</source>
        <translation>%1 Dreiecke von %2 gezeigten Objekt(en) nach %3 geschrieben.</translation>
    </message>
    <message>
        <source>The mesh is not closed: %1 of its edges are open. A printer may refuse it; a larger lattice bound or a coarser detail may close it.</source>
        <translation>Das Netz ist nicht geschlossen: %1 seiner Kanten sind offen. Ein Drucker lehnt es womöglich ab; eine größere Gittergrenze oder ein gröberes Detail kann es schließen.</translation>
    </message>
    <message>
        <source>No shown object has a surface to export.</source>
        <translation>Kein gezeigtes Objekt hat eine Fläche zum Exportieren.</translation>
    </message>
    <message>
        <source>The detail must be a number greater than 0, such as 0.37 or 0.05.</source>
        <translation>Das Detail muss eine Zahl größer als 0 sein, etwa 0.37 oder 0.05.</translation>
    </message>
    <message>
        <source>Unable to write file %1:
%2</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2</translation>
    </message>
    <message>
        <source>Making the surfaces at detail %1...</source>
        <translation>Die Flächen werden mit Detail %1 erzeugt...</translation>
    </message>
    <message>
        <source>Making the surface...</source>
        <translation>Die Fläche wird erzeugt...</translation>
    </message>
    <message>
        <source>The surface at this detail could not be made whole; nothing was written.</source>
        <translation>Die Fläche konnte mit diesem Detail nicht vollständig erzeugt werden; nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>The mesh is closed: every edge is shared by exactly two triangles.</source>
        <translation>Das Netz ist geschlossen: Jede Kante gehört zu genau zwei Dreiecken.</translation>
    </message>
    <message>
        <source>%1 piece %2: %3 triangles, </source>
        <translation>%1 Teil %2: %3 Dreiecke, </translation>
    </message>
    <message>
        <source>closed</source>
        <translation>geschlossen</translation>
    </message>
    <message>
        <source>open (%1 edges)</source>
        <translation>offen (%1 Kanten)</translation>
    </message>
    <message>
        <source>consistently wound</source>
        <translation>einheitlich orientiert</translation>
    </message>
    <message>
        <source>inconsistently wound (%1 edges)</source>
        <translation>uneinheitlich orientiert (%1 Kanten)</translation>
    </message>
    <message>
        <source>genus %1</source>
        <translation>Geschlecht %1</translation>
    </message>
    <message>
        <source>Euler characteristic %1</source>
        <translation>Euler-Charakteristik %1</translation>
    </message>
    <message>
        <source>volume %1, area %2</source>
        <translation>Volumen %1, Fläche %2</translation>
    </message>
    <message>
        <source>... and %1 more pieces</source>
        <translation>... und %1 weitere Teile</translation>
    </message>
    <message>
        <source>The file %s no longer exists. It has been taken off the list of recent files.</source>
        <translation>Die Datei %s gibt es nicht mehr. Sie wurde aus der Liste der zuletzt verwendeten Dateien genommen.</translation>
    </message>
    <message>
        <source>Pebble Yard ended without closing while %s had changes that were not saved. A recovery copy of them was kept (written %t).

Recover the document, discard the copy, or decide at the next start?</source>
        <translation>Pebble Yard wurde nicht ordentlich beendet, während %s ungespeicherte Änderungen hatte. Eine Wiederherstellungskopie davon wurde aufbewahrt (geschrieben %t).

Das Dokument wiederherstellen, die Kopie verwerfen oder beim nächsten Start entscheiden?</translation>
    </message>
    <message>
        <source>Recover Unsaved Changes</source>
        <translation>Ungespeicherte Änderungen wiederherstellen</translation>
    </message>
    <message>
        <source>%s is already open, so its recovery copy was kept. It will be offered again at the next start.</source>
        <translation>%s ist bereits geöffnet, daher wurde seine Wiederherstellungskopie aufbewahrt. Sie wird beim nächsten Start erneut angeboten.</translation>
    </message>
    <message>
        <source>The recovery copy of %s could not be opened. It was kept and will be offered again at the next start.</source>
        <translation>Die Wiederherstellungskopie von %s konnte nicht geöffnet werden. Sie wurde aufbewahrt und wird beim nächsten Start erneut angeboten.</translation>
    </message>
    <message>
        <source>Find Next passed the end of the script and went on from the top.</source>
        <translation>Weitersuchen hat das Ende des Skripts überschritten und oben weitergesucht.</translation>
    </message>
    <message>
        <source>Find Next passed the top of the script and went on from the end.</source>
        <translation>Weitersuchen hat den Anfang des Skripts überschritten und am Ende weitergesucht.</translation>
    </message>
    <message>
        <source>Ln %1, Col %2</source>
        <translation>Z %1, Sp %2</translation>
    </message>
    <message>
        <source>Line number (1 to %1):</source>
        <translation>Zeilennummer (1 bis %1):</translation>
    </message>
    <message>
        <source>Type a line number from 1 to %1.</source>
        <translation>Geben Sie eine Zeilennummer von 1 bis %1 ein.</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved.

Save them before rendering? (No renders the script as it was last saved.)</source>
        <translation>%1 hat ungespeicherte Änderungen.

Vor dem Rendern speichern? (Nein rendert das Skript so, wie es zuletzt gespeichert wurde.)</translation>
    </message>
    <message>
        <source>The script %1 cannot be read for the render: %2</source>
        <translation>Das Skript %1 kann für das Rendern nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 has not been saved yet. Save it before rendering?</source>
        <translation>%1 wurde noch nicht gespeichert. Vor dem Rendern speichern?</translation>
    </message>
    <message>
        <source>%1 x %2, %3 bits, %4%</source>
        <translation>%1 x %2, %3 Bit, %4%</translation>
    </message>
    <message>
        <source>It does not exist.</source>
        <translation>Es gibt sie nicht.</translation>
    </message>
    <message>
        <source>It cannot be opened for reading.</source>
        <translation>Sie kann nicht zum Lesen geöffnet werden.</translation>
    </message>
    <message>
        <source>It is not a picture this program reads, or it is damaged.</source>
        <translation>Sie ist kein Bild, das dieses Programm liest, oder sie ist beschädigt.</translation>
    </message>
    <message>
        <source>It is not a picture this program reads, or it is damaged (%1).</source>
        <translation>Sie ist kein Bild, das dieses Programm liest, oder sie ist beschädigt (%1).</translation>
    </message>
    <message>
        <source>There is not enough memory to show it.</source>
        <translation>Zum Anzeigen ist nicht genug Speicher frei.</translation>
    </message>
    <message>
        <source>BMP picture</source>
        <translation>BMP-Bild</translation>
    </message>
    <message>
        <source>PNG picture</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>%s is not a plain file (a folder, a device or a pipe), so it cannot be opened.</source>
        <translation>%s ist keine gewöhnliche Datei (sondern ein Ordner, ein Gerät oder eine Pipe) und kann daher nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The extension of %s names no kind of file this program opens. Choose a file type (Pebble Model, Image Files or POVRay) to open it as one.</source>
        <translation>Die Endung von %s benennt keine Dateiart, die dieses Programm öffnet. Wählen Sie einen Dateityp (Pebble-Modell, Bilddateien oder POVRay), um sie als solche zu öffnen.</translation>
    </message>
    <message>
        <source>All Pebble Yard files</source>
        <translation>Alle Pebble-Yard-Dateien</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&quot;%s&quot; is not a number the model can use. Type a finite number, such as 0.25.</source>
        <translation>„%s“ ist keine Zahl, die das Modell verwenden kann. Geben Sie eine endliche Zahl ein, etwa 0.25.</translation>
    </message>
    <message>
        <source>Changes the size of the window</source>
        <translation>Ändert die Größe des Fensters</translation>
    </message>
    <message>
        <source>Moves the window</source>
        <translation>Verschiebt das Fenster</translation>
    </message>
    <message>
        <source>Shrinks the window to an icon</source>
        <translation>Verkleinert das Fenster zu einem Symbol</translation>
    </message>
    <message>
        <source>Enlarges the window to its largest size</source>
        <translation>Vergrößert das Fenster auf seine größte Größe</translation>
    </message>
    <message>
        <source>Switches to the next window</source>
        <translation>Wechselt zum nächsten Fenster</translation>
    </message>
    <message>
        <source>Switches to the previous window</source>
        <translation>Wechselt zum vorigen Fenster</translation>
    </message>
    <message>
        <source>Closes the window</source>
        <translation>Schließt das Fenster</translation>
    </message>
    <message>
        <source>Restores the window to its normal size</source>
        <translation>Stellt die normale Größe des Fensters wieder her</translation>
    </message>
    <message>
        <source>Switches to another program</source>
        <translation>Wechselt zu einem anderen Programm</translation>
    </message>
    <message>
        <source>The recovery copy of %s cannot be written (is the disk full?): its unsaved changes are not protected until a copy can be written.</source>
        <translation>Die Wiederherstellungskopie von %s kann nicht geschrieben werden (ist der Datenträger voll?): Die ungespeicherten Änderungen sind ungeschützt, bis eine Kopie geschrieben werden kann.</translation>
    </message>
    <message>
        <source>The settings cannot be written to %s (is the disk full?): what Pebble Yard remembers from this run will be lost.</source>
        <translation>Die Einstellungen können nicht nach %s geschrieben werden (ist der Datenträger voll?): Was Pebble Yard sich aus diesem Lauf merkt, geht verloren.</translation>
    </message>
    <message>
        <source>POV-Ray warned: %1</source>
        <translation>POV-Ray warnte: %1</translation>
    </message>
    <message>
        <source>For safety, a script rendered here may read files only in its own folder, in POV-Ray&apos;s include folders and in its private render folder, and may write files only into the render folder, which goes when its picture is closed.</source>
        <translation>Zur Sicherheit darf ein hier gerendertes Skript Dateien nur in seinem eigenen Ordner, in den Include-Ordnern von POV-Ray und in seinem privaten Render-Ordner lesen und Dateien nur in den Render-Ordner schreiben, der mit dem Schließen seines Bildes verschwindet.</translation>
    </message>
    <message>
        <source>Shows the version and licence of Qt, the library the program is built on</source>
        <translation>Zeigt Version und Lizenz von Qt, der Bibliothek, auf der das Programm aufbaut</translation>
    </message>
    <message>
        <source>Shows the pages larger</source>
        <translation>Zeigt die Seiten größer</translation>
    </message>
    <message>
        <source>Shows the pages smaller</source>
        <translation>Zeigt die Seiten kleiner</translation>
    </message>
    <message>
        <source>Fits the pages into the preview</source>
        <translation>Passt die Seiten in die Vorschau ein</translation>
    </message>
    <message>
        <source>Field centre %1, %2, %3   strength %4   distortion %5, %6, %7   colour %8</source>
        <translation>Feldmitte %1, %2, %3   Stärke %4   Verzerrung %5, %6, %7   Farbe %8</translation>
    </message>
    <message>
        <source>Carving field centre %1, %2, %3   strength %4   distortion %5, %6, %7   colour %8</source>
        <translation>Mitte des aushöhlenden Felds %1, %2, %3   Stärke %4   Verzerrung %5, %6, %7   Farbe %8</translation>
    </message>
</context>
<context>
    <name>WindowSystemCheck</name>
    <message>
        <source>%1: cannot open its window: %2 (xvfb-run %1 runs it without a screen)</source>
        <translation>%1: kann sein Fenster nicht öffnen: %2 (xvfb-run %1 startet es ohne Bildschirm)</translation>
    </message>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>the display &apos;%1&apos; does not answer</source>
        <translation>der Bildschirm „%1“ antwortet nicht</translation>
    </message>
    <message>
        <source>Qt&apos;s platform plugin &apos;%1&apos; could not be started</source>
        <translation>das Plattform-Plugin „%1“ von Qt konnte nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>WorkViewMeshExport</name>
    <message>
        <source>Export Mesh</source>
        <translation>Netz exportieren</translation>
    </message>
</context>
</TS>
