#pragma once
// What a printer prints: a titled set of pages. The printer calls, in order,
// SetPrintParams, BeginPrinting, BeginDocument, then for page 1 upward while HasPage
// says so PrintPage, then EndDocument and EndPrinting. A preview page makes the same
// calls for the one page it shows.

#include <QRect>
#include <QSize>
#include <QString>

namespace platform {

class Dc;

class Printout {
public:
    explicit Printout(QString title) : title_(std::move(title)) {}
    virtual ~Printout() = default;
    Printout(const Printout&) = delete;
    Printout& operator=(const Printout&) = delete;

    const QString& Title() const { return title_; }
    bool Banding() const { return banding_; }
    bool ForceAllBands() const { return forceAllBands_; }
    Dc* GetDc() const { return dc_; }
    QSize PageSize() const { return pageSize_; }

    // The device context and the page size in device pixels for the coming run.
    virtual void SetPrintParams(Dc* dc, QSize pageSize) {
        dc_ = dc;
        pageSize_ = pageSize;
    }
    // The page range the print dialog offers; all 0 offers none.
    virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
        minPage = 1;
        maxPage = 1;
        selFromPage = 1;
        selToPage = 1;
    }
    virtual void BeginPrinting() {}
    virtual void BeginDocument(int /*startPage*/, int /*endPage*/, unsigned /*flags*/) {}
    virtual bool HasPage(int page) { return page == 1; }
    // band is in device pixels.
    virtual void PrintPage(int page, QRect& band, unsigned flags) = 0;
    virtual void EndDocument() {}
    virtual void EndPrinting() {}

private:
    QString title_;
    bool banding_ = false;
    bool forceAllBands_ = true;
    Dc* dc_ = nullptr;
    QSize pageSize_;
};

} // namespace platform
