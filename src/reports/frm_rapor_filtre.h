#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

namespace reports {

// The report filter window "Sorgulama": a start and an end date, then "Raporla" runs the
// report of the window's kind with them and closes the window; "Kapat" closes it. While it is
// shown it answers the report variables "Baslangic_Tarihi" and "Bitis_Tarihi".
class Frm_Rapor_Filtre : public QDialog {
    Q_OBJECT
  public:
    using Run = std::function<void(const QDate& start, const QDate& end)>;
    Frm_Rapor_Filtre(int kind, Run run, QWidget* parent = nullptr);
    ~Frm_Rapor_Filtre() override;

    int kind() const { return m_kind; }
    QDate startDate() const;
    QDate endDate() const;
    void setDates(const QDate& start, const QDate& end);
    // "Raporla": with both dates given, runs the report and closes the window; otherwise asks
    // for the missing date and stays open.
    void raporla();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int m_kind;
    Run m_run;
    struct Parts;
    Parts* m_parts = nullptr;
};

}  // namespace reports
