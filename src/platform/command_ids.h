#pragma once
// Numbers of the standard commands the platform's windows answer or route. A command's
// number is also the number of its hint in the string table.

namespace platform {

inline constexpr int kCmExit = 24310;
inline constexpr int kCmEditUndo = 24321;
inline constexpr int kCmEditCut = 24322;
inline constexpr int kCmEditCopy = 24323;
inline constexpr int kCmEditPaste = 24324;
inline constexpr int kCmEditDelete = 24325;
inline constexpr int kCmEditClear = 24326;
inline constexpr int kCmFileNew = 24331;
inline constexpr int kCmFileOpen = 24332;
inline constexpr int kCmFileSave = 24333;
inline constexpr int kCmFileSaveAs = 24334;
inline constexpr int kCmFileRevert = 24335;
inline constexpr int kCmFilePrint = 24337;
inline constexpr int kCmFilePrintSetup = 24338;
inline constexpr int kCmFileClose = 24339;
inline constexpr int kCmFilePrintPreview = 24340;
inline constexpr int kCmViewCreate = 24341;
inline constexpr int kCmEditFind = 24351;
inline constexpr int kCmEditReplace = 24352;
inline constexpr int kCmEditFindNext = 24353;
inline constexpr int kCmCascadeChildren = 24361;
inline constexpr int kCmTileChildren = 24362;
inline constexpr int kCmArrangeIcons = 24364;
inline constexpr int kCmCloseChildren = 24365;
// Redo: the program's own number, beside the standard commands.
inline constexpr int kCmEditRedo = 220;

// Dialog button ids: the button that accepts and the one that cancels.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Platform strings.
inline constexpr int kStrUntitled = 32503;
inline constexpr int kStrDocChanged = 32508;
inline constexpr int kStrNoMemoryForView = 32511;
inline constexpr int kStrDuplicateDoc = 32512;
inline constexpr int kStrModeIndicators = 32530;

} // namespace platform
