// The view settings window `gorun`: the desktop's colour and picture, the
// look of the desktop shortcut labels, the picture theme, the 42 colours
// of the colour record and the grid fonts. Choosing a theme or a colour
// changes gColors at once so the samples show it; "Tamam" applies the
// desktop look to the main window and writes the view-settings file and
// the chosen theme's renk.dat (unless that record is there but could not
// be read, which it leaves as it is and says so), "Vazgeç" reads the
// colours of the theme in force again. The grid fonts are saved as soon
// as they are chosen. A view-settings file that is there but cannot be
// read is told, with the system's reason, and the window does not open.
#pragma once

#include "shell/ColorScheme.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPixmap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

// A sample of one colour element: its text in a fore colour on a back
// colour (either may be absent); a click selects the element.
class ColorSample : public QLabel {
    Q_OBJECT
public:
    ColorSample(QWidget *parent, int element, int fore, int back, const QString &text);
    int element() const { return m_element; }
    void refresh();
Q_SIGNALS:
    void clicked(int element);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int m_element, m_fore, m_back;
};

// A panel with a colour and a picture stretched over it; a click on the
// panel itself selects its element.
class PictureSample : public QFrame {
    Q_OBJECT
public:
    PictureSample(QWidget *parent, int element);
    int element() const { return m_element; }
    void setColor(const QColor &c);
    QColor color() const { return m_color; }
    void setPicture(const QPixmap &p);
    const QPixmap &picture() const { return m_picture; }
Q_SIGNALS:
    void clicked(int element);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    int m_element;
    QColor m_color;
    QPixmap m_picture;
};

class gorun : public QDialog {
    Q_OBJECT
public:
    explicit gorun(QWidget *parent = nullptr);

    // The desktop sample and its label.
    PictureSample *desktopSample;
    QLabel *sampleIcon;
    QLabel *sampleLabel;
    QLabel *formTitleSample;
    QPushButton *backColorButton;   // "Arka Plan Rengi"
    QPushButton *labelBackButton;   // "Kısayol Taban Rengi"
    QPushButton *labelForeButton;   // "Kısayol Yazı Rengi"
    QPushButton *labelFontButton;   // "Kısayol Yazı Fontu Seç"
    QLineEdit *fontNameBox;
    QLineEdit *fontSizeBox;
    QGroupBox *backFrame;           // "Arka Plan"
    QCheckBox *backPictureCheck;    // "Arka Plan Resmi Var"
    QLineEdit *pathBox;             // "Görüntü"
    QPushButton *browseButton;      // "Gözat"
    QComboBox *themeList;
    // "Form Görünüm": the sample window, pop-up and query panel.
    PictureSample *sampleWindow;
    PictureSample *popupSample;
    PictureSample *querySample;
    ColorSample *headerSample;
    ColorSample *cellSample;
    QList<ColorSample *> samples;
    // The element list.
    QWidget *elementList;
    QScrollBar *elementScroll;
    QList<ColorSample *> elementEntries; // by list position
    QPushButton *elementColorButton;
    QPushButton *font1Button;
    QPushButton *font2Button;
    QPushButton *okButton;     // "Tamam"
    QPushButton *cancelButton; // "Vazgeç"

    int selectedElement() const { return m_selected; }
    void selectElement(int element);
    void refreshPreview();

    void okButton_Click();
    void cancelButton_Click();

private:
    void themeSelected(int index);
    void chooseColor(QWidget *target, QPalette::ColorRole role);
    void chooseGridFont(bool header);
    void browsePicture();
    void showDesktopPicture(bool on);

    QString m_themeFolderAtLoad;
    ColorScheme m_colorsAtLoad;
    // The chosen theme's renk.dat is there but could not be read (or holds
    // less than one record): "Tamam" leaves it as it is.
    bool m_recordUnread = false;
    int m_selected = 40; // "Form Arka Plan Rengi"
};
