#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>

#include "report/prepared.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace reports {

class PageView;

// The preview of a prepared report, modal: one page at a time, painted from its display list
// as the printer and the exports paint it. Keys: PgUp/PgDn and Home/End move through the
// pages, Ctrl+G goes to the page number, Ctrl++/Ctrl+- zoom, Ctrl+F searches and F3 finds
// the next match, Ctrl+P prints, Ctrl+S saves as PDF, Ctrl+O opens a prepared report and
// Ctrl+Shift+S saves one, Ctrl+L shows or hides the side pane (page thumbnails and the
// outline; a click or Enter on either shows that page), Ctrl+U opens the page setup, Esc
// closes.
class Frm_Rapor_Onizleme : public QDialog {
    Q_OBJECT
  public:
    enum class Zoom {
        WholePage,
        PageWidth,
        Percent50,
        Percent75,
        Percent100,
        Percent150,
        Percent200
    };

    Frm_Rapor_Onizleme(report::PreparedReport pages, const QString& title,
                       QWidget* parent = nullptr);
    ~Frm_Rapor_Onizleme() override;

    const report::PreparedReport& pages() const { return m_pages; }
    // A report still being laid out is filled in here (Frm_DataModule_Rapor), the preview
    // shown meanwhile: pagesAdded() after each page and once more when it is complete. Until
    // then the pages so far can be read and turned, and what needs the whole report (print,
    // export, save, search, page setup) waits; the window's "preparing" property is true.
    report::PreparedReport& growingPages() { return m_pages; }
    void pagesAdded();
    // A line shown above the pages (the designer's note).
    void setNote(const QString& text);

    int currentPage() const { return m_page; }  // from 0; -1 when there are no pages
    void showPage(int index);
    void setZoom(Zoom zoom);
    // Ctrl++ and Ctrl+-: the next percentage up or down from the size shown.
    void stepZoom(int direction);
    Zoom zoom() const { return m_zoom; }
    // Screen pixels per millimetre at the zoom now in force.
    double scale() const;

    // Finds the next page text holding the search text (without regard to letter case),
    // after the match shown last, going round at the end; shows its page with the match
    // marked. False when no text holds it.
    bool findNext(const QString& text);
    // The match marked on the page shown: its item index, -1 for none.
    int markedItem() const { return m_markPage == m_page ? m_markItem : -1; }

    // Exports; each returns the files written, and throws report::ReportError for a file
    // that cannot be written.
    void exportPdf(const QString& path) const;
    // One image per page: the path itself for a single page, otherwise "<name>_<n>.<ext>"
    // beside it. The format comes from the extension (png, jpg, tif, bmp).
    QStringList exportImages(const QString& path, int dotsPerInch) const;
    // Any export by its kind, which is also the file's extension: "pdf", "png", "jpg", "tif", "bmp", "html",
    // "txt", "csv", "xlsx", "rtf", "xml", and "prn" (simple text, on simpleTextColumns
    // columns). Pictures are drawn at dotsPerInch.
    QStringList exportAs(const QString& kind, const QString& path, int dotsPerInch = 150,
                         int simpleTextColumns = 80) const;

    // The prepared report as a file of our own (".zrp"), and back: the loaded report takes the
    // place of the one shown, from its first page. Both throw report::ReportError.
    void savePrepared(const QString& path) const;
    void loadPrepared(const QString& path);
    const QString& title() const { return m_title; }
    void exportText(const QString& path) const;
    // A page drawn at the resolution, white under it.
    QImage renderPage(int index, int dotsPerInch) const;
    // The page's texts in reading order, one line per row of texts.
    QString pageText(int index) const;

    void print(QPrinter& printer, int fromPage, int toPage) const;

    // The side pane: "Sayfalar" (a thumbnail of every page, drawn as it comes into sight) and
    // "Ana Hat" (the report's headings when the layout recorded them, otherwise a line for
    // every page with its first text).
    void setSidePaneVisible(bool visible);
    bool sidePaneVisible() const;
    QListWidget* thumbnails() const { return m_thumbnails; }
    // Filled when first wanted: a report without headings lists every page's first text.
    QTreeWidget* outline() const;
    // A page drawn small, as the thumbnail list shows it (cached).
    QImage thumbnail(int index) const;

    // Page setup ("Sayfa Yapısı"): the settings the report was laid out with and how to lay
    // it out again with others (the runner: the same template and data, the page changed).
    // Without it, as for a prepared report opened from a file, page setup is unavailable.
    // The function gives nothing when the preparation failed (it has shown why).
    using Reprepare = std::function<std::optional<report::PreparedReport>(const report::Page&)>;
    void setPageSetup(const report::Page& page, Reprepare reprepare);
    bool canSetUpPage() const { return bool(m_reprepare); }
    const report::Page& pageSetup() const { return m_pageSetup; }
    // Lays the report out again with the page settings (paper, orientation, custom size,
    // margins; bands are not read) and shows it, on the same page number where there is one.
    // False, keeping the report shown and the settings, when the preparation failed.
    bool applyPageSetup(const report::Page& page);
    // The "Sayfa Yapısı" dialog; applies what the user accepts.
    void pageSetupWithDialog();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildActions();
    void updatePageControls();
    void printWithDialog();
    void exportWithDialog(const QString& kind);
    void saveWithDialog();
    void openWithDialog();
    void printRawWithDialog();
    void mailWithDialog();
    QString suggestedPath(const QString& extension) const;
    void showError(const QString& text);
    // Shows another report in place of this one from the page given (clamped).
    void replacePages(report::PreparedReport pages, int page);
    void rebuildSidePane();
    void fillOutline() const;

    report::PreparedReport m_pages;
    QString m_title;
    int m_page = -1;
    Zoom m_zoom = Zoom::PageWidth;
    QString m_search;
    int m_markPage = -1;
    int m_markItem = -1;

    QLabel* m_note = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QTabWidget* m_sidePane = nullptr;
    QListWidget* m_thumbnails = nullptr;
    QTreeWidget* m_outline = nullptr;
    mutable std::vector<QImage> m_thumbnailCache;
    mutable bool m_outlineStale = true;

    report::Page m_pageSetup;
    Reprepare m_reprepare;
};

}  // namespace reports
