#pragma once

#include <QDialog>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

#include "report/template.h"
#include "reports/design_document.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace reports {

class DesignCanvas;

// A dataset as the palette lists it: its name and, when its row set has been read, its
// fields.
struct PaletteDataset {
    QString name;
    QStringList fields;
};

// The palette of what a template can print: the datasets and their fields, the program's
// variables and the page numbers. An entry dragged onto a band becomes a text object.
class DesignPalette : public QTreeWidget {
    Q_OBJECT
  public:
    explicit DesignPalette(QWidget* parent = nullptr);
    void setDatasets(const QList<PaletteDataset>& datasets);
    // The expression an entry prints; empty for the headings.
    static QString expression(const QTreeWidgetItem* item);
    // The item printing the expression, nullptr when there is none.
    QTreeWidgetItem* find(const QString& expression) const;

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};

// The report designer (Rapor Tasarımı), modal: the first page's bands on a canvas, the
// palette on the left, the selected object's or band's properties on the right. Every change
// is one undo step. "Kaydet" (Ctrl+S) writes the template to its file, "Farklı Kaydet" to a
// new ".fr3" file that it goes on with; closing with unsaved changes asks whether to save.
class Frm_Rapor_Tasarim : public QDialog {
    Q_OBJECT
  public:
    // path: the template's file; empty for a report not yet saved anywhere, which "Kaydet"
    // saves as a new file.
    Frm_Rapor_Tasarim(report::ReportTemplate reportTemplate, const QString& path,
                      const QList<PaletteDataset>& datasets, QWidget* parent = nullptr);
    ~Frm_Rapor_Tasarim() override;

    ReportDesignDocument& document() { return *m_doc; }
    DesignCanvas* canvas() const { return m_canvas; }
    DesignPalette* palette() const { return m_palette; }
    QString path() const { return m_path; }

    // Shows the template as it is in the designer, saved or not; "Önizleme" is disabled
    // without it.
    void setPreview(std::function<void(const report::ReportTemplate&, QWidget*)> preview);
    // Asks for the file of "Farklı Kaydet", starting in a folder; an empty answer cancels.
    // A file dialog unless set otherwise.
    void setSaveAsPrompt(std::function<QString(QWidget*, const QString& folder)> prompt);
    // The folder "Farklı Kaydet" starts in when the template has no file yet.
    void setDefaultFolder(const QString& folder) { m_defaultFolder = folder; }

    // False when nothing was written (cancelled, or an error that has been shown).
    bool save();
    bool saveAs();

  Q_SIGNALS:
    void saved(const QString& path);

  public Q_SLOTS:
    // Closing (Esc, the close box) asks first when there are unsaved changes.
    void reject() override;

  private:
    void buildActions();
    void buildProperties(QWidget* host);
    void refreshProperties();
    void commitObject();
    void commitBand();
    void updateTitle();
    void pageSetup();
    void loadImage();
    void insertFromPalette(QTreeWidgetItem* item);
    bool writeTo(const QString& path);
    // True when the window may close: nothing unsaved, or the user chose.
    bool confirmClose();

    ReportDesignDocument* m_doc = nullptr;
    DesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    DesignPalette* m_palette = nullptr;
    QString m_path;
    QString m_defaultFolder;
    QStringList m_datasetNames;
    std::function<void(const report::ReportTemplate&, QWidget*)> m_preview;
    std::function<QString(QWidget*, const QString&)> m_askPath;
    bool m_closing = false;

    QAction* m_previewAction = nullptr;
    QAction* m_addObject = nullptr;
    QComboBox* m_zoomBox = nullptr;

    // Properties of the selected object.
    QGroupBox* m_objectBox = nullptr;
    QFormLayout* m_objectForm = nullptr;
    QLabel* m_objectKind = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_format = nullptr;
    QFontComboBox* m_font = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_frame[4] = {};
    QDoubleSpinBox* m_frameWidth = nullptr;
    QComboBox* m_hAlign = nullptr;
    QComboBox* m_vAlign = nullptr;
    QCheckBox* m_wordWrap = nullptr;
    QCheckBox* m_stretch = nullptr;
    QDoubleSpinBox* m_geometry[4] = {};
    QDoubleSpinBox* m_lineWidth = nullptr;
    QLineEdit* m_barcode = nullptr;
    QPushButton* m_image = nullptr;
    // Properties of the selected band.
    QGroupBox* m_bandBox = nullptr;
    QFormLayout* m_bandForm = nullptr;
    QLabel* m_bandKind = nullptr;
    QLineEdit* m_bandName = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QComboBox* m_dataset = nullptr;
    QLineEdit* m_condition = nullptr;
    QCheckBox* m_bandStretch = nullptr;
    QCheckBox* m_keepTogether = nullptr;
    QCheckBox* m_startNewPage = nullptr;
};

}  // namespace reports
