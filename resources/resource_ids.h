#pragma once
// Numbers of the program's commands and resources. A command's number is also the number
// of its hint string, of its help topic and, for control-bar buttons, of its bitmap.

namespace res {

// ---- Program commands -----------------------------------------------------------------
inline constexpr int kCmdSizerTool = 6;
inline constexpr int kCmdTranslateTool = 7;
inline constexpr int kCmdRotateTool = 8;
inline constexpr int kCmdSelectTool = 9;
inline constexpr int kCmdImportOff = 10;
inline constexpr int kCmdImportDxf = 11;
inline constexpr int kCmdRaytrace = 13;
inline constexpr int kCmdModel = 14;
inline constexpr int kCmdVolumeOptions = 15;
inline constexpr int kCmdModelerSettings = 16;
inline constexpr int kCmdRenderPovray = 23;
inline constexpr int kCmdExportPovray = 101;
inline constexpr int kCmdObjectList = 102;
inline constexpr int kCmdAddBlob = 103;
inline constexpr int kCmdAddField = 104;
// Image view: zoom and fit (popup hint 340, one less than the first).
inline constexpr int kStrImageViewPopup = 340;
inline constexpr int kCmdZoomIn = 341;
inline constexpr int kCmdZoomOut = 342;
inline constexpr int kCmdActualSize = 343;
inline constexpr int kCmdFitToWindow = 344;
// Surfaces: mesh export.
inline constexpr int kCmdExportMesh = 200;
inline constexpr int kCmdHelpContents = 2001;
inline constexpr int kCmdHelpUsing = 2002;
inline constexpr int kCmdAbout = 2009;
inline constexpr int kCmdAboutQt = 2010;

// ---- Modeller keys: redo, the view's pose, field commands --------------------------------
inline constexpr int kCmdEditRedo = 220;
inline constexpr int kCmdResetView = 222;
inline constexpr int kCmdFrameAll = 223;
inline constexpr int kCmdDeleteField = 224;
inline constexpr int kCmdDuplicateField = 225;
// ---- Script view: Go to Line, caret place, render messages (block 300-339, 33300-33339)
inline constexpr int kCmdGoToLine = 300;
inline constexpr int kDialogGoToLine = 330;
inline constexpr int kStrSearchWrappedToStart = 33300;
inline constexpr int kStrSearchWrappedToEnd = 33301;
inline constexpr int kStrCaretPlace = 33302;         // "%1", "%2": line and column
inline constexpr int kStrGoToLineRange = 33303;      // "%1": the last line
inline constexpr int kStrGoToLineBad = 33304;        // "%1": the last line
inline constexpr int kStrRenderSaveFirst = 33305;    // "%1": the script
inline constexpr int kStrRenderUnreadable = 33306;   // "%1": the script, "%2": why
inline constexpr int kStrRenderSaveUntitled = 33307; // "%1": the script's title
inline constexpr int kStrRenderWarnings = 33308;     // "%1": POV-Ray's warnings
inline constexpr int kStrRenderFileAccess = 33309;

// ---- Standard commands ------------------------------------------------------------------
inline constexpr int kCmdExit = 24310;
inline constexpr int kCmdEditUndo = 24321;
inline constexpr int kCmdEditCut = 24322;
inline constexpr int kCmdEditCopy = 24323;
inline constexpr int kCmdEditPaste = 24324;
inline constexpr int kCmdEditDelete = 24325;
inline constexpr int kCmdEditClear = 24326;
inline constexpr int kCmdEditAdd = 24327;
inline constexpr int kCmdEditEdit = 24328;
inline constexpr int kCmdFileNew = 24331;
inline constexpr int kCmdFileOpen = 24332;
inline constexpr int kCmdFileSave = 24333;
inline constexpr int kCmdFileSaveAs = 24334;
inline constexpr int kCmdFileRevert = 24335;
inline constexpr int kCmdFilePrint = 24337;
inline constexpr int kCmdFilePrintSetup = 24338;
inline constexpr int kCmdFileClose = 24339;
inline constexpr int kCmdFilePrintPreview = 24340;
inline constexpr int kCmdViewCreate = 24341;
inline constexpr int kCmdEditFind = 24351;
inline constexpr int kCmdEditReplace = 24352;
inline constexpr int kCmdEditFindNext = 24353;
inline constexpr int kCmdCascadeChildren = 24361;
inline constexpr int kCmdTileChildren = 24362;
inline constexpr int kCmdArrangeIcons = 24364;
inline constexpr int kCmdCloseChildren = 24365;

// ---- Print preview bar ------------------------------------------------------------------
inline constexpr int kCmdPreviewPrevious = 24500;
inline constexpr int kCmdPreviewNext = 24501;
inline constexpr int kCmdPreviewOne = 24502;
inline constexpr int kCmdPreviewTwo = 24503;
inline constexpr int kPreviewPageText = 24504; // text gadget, no bitmap
inline constexpr int kCmdPreviewDone = 24505;
inline constexpr int kCmdPreviewZoomIn = 24506;
inline constexpr int kCmdPreviewZoomOut = 24507;
inline constexpr int kCmdPreviewFitPage = 24508;

// ---- Recent files and recovery ----------------------------------------------------------
// The File menu's recently used files, newest first: command (and hint) 260 + position.
inline constexpr int kCmdRecentFile1 = 260;
inline constexpr int kRecentFileCommands = 8;
inline constexpr int kStrRecentFileMissing = 33260;   // "%s": the file; it leaves the list
inline constexpr int kStrRecoveryOffer = 33261;       // "%s": the document, "%t": when written
inline constexpr int kStrRecoveryCaption = 33262;     // caption of the recovery questions
inline constexpr int kStrRecoveryAlreadyOpen = 33263; // "%s": the document; copy kept
inline constexpr int kStrRecoveryUnusable = 33264;    // "%s": the document; copy kept
inline constexpr int kStrRecoveryUnwritable = 33265;  // "%s": the document
inline constexpr int kStrSettingsUnwritable = 33266;  // "%s": the settings file

// ---- Menus and accelerators ----------------------------------------------------------
inline constexpr int kMenuMain = 100;
inline constexpr int kMenuScriptView = 32581;
inline constexpr int kMenuWorkView = 32583;
inline constexpr int kMenuImageView = 379;
inline constexpr int kAcceleratorsMain = 100;

// ---- Dialogs --------------------------------------------------------------------------
inline constexpr int kDialogRender = 2;
inline constexpr int kDialogVolume = 3;
inline constexpr int kDialogModelParams = 4;
inline constexpr int kDialogFieldModify = 5;
inline constexpr int kDialogObjectView = 6;
inline constexpr int kDialogAbout = 22000;
inline constexpr int kDialogPrintAbort = 32599;
// Surfaces: the mesh export's choices.
inline constexpr int kDialogExportMesh = 200;
// Controls of the printing abort dialog that the printer fills in.
inline constexpr int kPrintAbortTitle = 101;  // "'%s' on the" with the printout's title
inline constexpr int kPrintAbortDevice = 102; // "%s on %s" with the device and the port

// ---- Pictures -------------------------------------------------------------------------
inline constexpr int kBitmapRender = 5;
inline constexpr int kBitmapSizerTool = 6;
inline constexpr int kBitmapTranslateTool = 7;
inline constexpr int kBitmapRotateTool = 8;
inline constexpr int kBitmapSelectTool = 9;
inline constexpr int kBitmapToolboxTitle = 14; // 20 x 125
inline constexpr int kBitmapAbout = 2195;      // 251 x 142
inline constexpr int kIconMainFrame = 1200;
inline constexpr int kIconChildFrame = 1002;
inline constexpr int kCursorContextHelp = 24000;
inline constexpr int kCursorTranslate = 24001;
inline constexpr int kCursorRotate = 24002;
inline constexpr int kCursorSelect = 24003;
inline constexpr int kCursorSizer = 24004;
inline constexpr int kCommandBarId = 32041;

// ---- Messages of the mesh export ----------------------------------------------------------
inline constexpr int kStrExportMeshWritten = 33200;    // triangles, objects and the file
inline constexpr int kStrExportMeshOpen = 33201;       // the mesh has open edges
inline constexpr int kStrExportMeshNothing = 33202;    // no shown object has triangles
inline constexpr int kStrExportMeshBadDetail = 33203;  // the detail is not a usable number
inline constexpr int kStrExportMeshUnwritable = 33204; // "Unable to write file %1:\n%2"
inline constexpr int kStrExportMeshProgress = 33205;   // progress label while exporting
inline constexpr int kStrSurfaceProgress = 33206;      // progress label of a long tessellation
inline constexpr int kStrExportMeshIncomplete = 33207; // a surface could not be made whole
inline constexpr int kStrExportMeshClosed = 33208;     // every edge has two triangles
// The report's line a piece: "%1 piece %2: %3 triangles, " then its traits joined by ", ".
inline constexpr int kStrExportMeshPiece = 33209;
inline constexpr int kStrExportMeshPieceClosed = 33210;   // closed
inline constexpr int kStrExportMeshPieceOpen = 33211;     // open, with the count of edges
inline constexpr int kStrExportMeshPieceWound = 33212;    // consistently wound
inline constexpr int kStrExportMeshPieceFlipped = 33213;  // inconsistently wound, with a count
inline constexpr int kStrExportMeshPieceGenus = 33214;    // the genus
inline constexpr int kStrExportMeshPieceEuler = 33215;    // the Euler characteristic instead
inline constexpr int kStrExportMeshPieceMeasures = 33216; // volume and area
inline constexpr int kStrExportMeshMorePieces = 33217;    // the pieces not listed

// ---- Strings of the platform ------------------------------------------------------------
// Popup hints: one less than the popup's first command.
inline constexpr int kStrEditPopup = 24320;
inline constexpr int kStrSearchPopup = 24350;
inline constexpr int kStrWindowPopup = 24360;
inline constexpr int kStrHelpPopup = 2000;

// Document manager.
inline constexpr int kStrDocManagerFile = 32500;  // the document manager's File menu title
inline constexpr int kStrDocTypeList = 32501;     // title of File New's document-type choice
inline constexpr int kStrViewTypeList = 32502;    // title of a view-type choice
inline constexpr int kStrUntitled = 32503;        // title of an untitled document
inline constexpr int kStrUnableOpen = 32504;      // a document could not be opened
inline constexpr int kStrUnableClose = 32505;     // a document could not be closed
inline constexpr int kStrReadError = 32506;       // reading a document failed
inline constexpr int kStrWriteError = 32507;      // writing a document failed
inline constexpr int kStrDocChanged = 32508;      // save-before-close question
inline constexpr int kStrDocNotChanged = 32509;   // nothing to save or revert
inline constexpr int kStrNoDocManager = 32510;    // no document manager
inline constexpr int kStrNoMemoryForView = 32511; // a view could not be made
inline constexpr int kStrDuplicateDoc = 32512;    // the path is open already

// Input validation.
inline constexpr int kStrValidPicture = 32520; // "%s": the picture the input must match
inline constexpr int kStrValidChar = 32521;    // a character that is not allowed
inline constexpr int kStrValidRange = 32522;   // "%ld" "%ld": the range
inline constexpr int kStrValidList = 32523;    // the input is not one of the choices

// Status bar mode indicators: six texts separated by '|'.
inline constexpr int kStrModeIndicators = 32530;
inline constexpr int kStrModeIndicatorsBlank = 32531;

// Edit view and search.
inline constexpr int kStrCannotFind = 32540;   // "%s": the text searched for
inline constexpr int kStrUntitledFile = 32551; // name of a text that has no file yet
inline constexpr int kStrUnableRead = 32552;   // "%s": the file
inline constexpr int kStrUnableWrite = 32553;  // "%s": the file
inline constexpr int kStrFileChanged = 32554;  // "%s": the file; save-before-close question
inline constexpr int kStrReplaceAll = 32584;   // "%d": replacements made by Replace All

// Image view: the status-bar pane, why a picture did not open, the Save As formats.
inline constexpr int kStrPictureStatus = 33340;     // "%1" x "%2", "%3" bits, "%4" percent
inline constexpr int kStrPictureMissing = 33341;    // the file does not exist
inline constexpr int kStrPictureUnreadable = 33342; // the file cannot be opened
inline constexpr int kStrPictureNotRead = 33343;    // no reader took it
inline constexpr int kStrPictureNotReadWhy = 33344; // "%1": the reader's reason
inline constexpr int kStrPictureNoMemory = 33345;   // the display form cannot be made
inline constexpr int kStrSaveAsBmp = 33346;         // Save As filter descriptions
inline constexpr int kStrSaveAsPng = 33347;
// Work view status line: "%1" ... "%7", the selected field's location, strength, distortion.
inline constexpr int kStrSelectedField = 33220;
inline constexpr int kStrSelectedCarvingField = 33221;
// Opening documents: "%s" is the path of a folder, device, FIFO or socket.
inline constexpr int kStrNotPlainFile = 33380;
inline constexpr int kStrUnknownFileKind = 33384; // "%s": the path
inline constexpr int kStrAllProgramFiles = 33385; // File Open's filter of every kind
inline constexpr int kStrAllFiles = 33386;

// Printing.
inline constexpr int kStrPrintOn = 32590;
inline constexpr int kStrPrintErrorTemplate = 32591; // "'%s' not printed. %s."
inline constexpr int kStrPrintOutOfMemory = 32592;
inline constexpr int kStrPrintOutOfDisk = 32593;
inline constexpr int kStrPrintCanceled = 32594;
inline constexpr int kStrPrintManagerAbort = 32595;
inline constexpr int kStrPrintGeneralError = 32596;
inline constexpr int kStrPrintErrorCaption = 32597;

// Window, drawing and exception messages.
inline constexpr int kStrGdiFailure = 32744;
inline constexpr int kStrPrinterError = 32747;
inline constexpr int kStrMenuFailure = 32749;
inline constexpr int kStrWindowCreateFail = 32752; // "%s": the window
inline constexpr int kStrInvalidWindow = 32757;    // "%s": the window
inline constexpr int kStrInvalidMainWindow = 32759;
inline constexpr int kStrOutOfMemory = 32761;
inline constexpr int kStrUnknownError = 32763;
inline constexpr int kStrUnhandledException = 32764; // caption of an escaped exception
inline constexpr int kStrOkToResume = 32765;
inline constexpr int kStrProgramException = 32766;
inline constexpr int kStrUnknownException = 32767;

// Numbers typed into dialogs.
inline constexpr int kStrNotFiniteNumber = 33420; // "%s": the text typed

// System menu hints.
inline constexpr int kStrSysSize = 61440;
inline constexpr int kStrSysMove = 61456;
inline constexpr int kStrSysMinimize = 61472;
inline constexpr int kStrSysMaximize = 61488;
inline constexpr int kStrSysNextWindow = 61504;
inline constexpr int kStrSysPreviousWindow = 61520;
inline constexpr int kStrSysClose = 61536;
inline constexpr int kStrSysRestore = 61728;
inline constexpr int kStrSysTaskList = 61744;

} // namespace res
