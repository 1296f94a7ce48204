// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/MainWindow.h"

#include "files/Picture.h"
#include "forms/Dialogs.h"
#include "forms/Platform.h"
#include "forms/Twips.h"
#include "forms/widgets/FlatComboStyle.h"
#include "forms/widgets/FormComboBox.h"
#include "forms/widgets/FormGrid.h"
#include "forms/widgets/FormLabel.h"
#include "forms/widgets/ScreenReaderAnnouncer.h"
#include "mainwindow/ControlTable.h"
#include "records/window/RecordsWindow.h"
#include "texts/Texts.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QWindow>

#include <cstring>
#include <vector>

namespace vuklan {

namespace {
constexpr Qt::Alignment kCaptionAlignment = Qt::AlignHCenter | Qt::AlignTop;
// "П" and "С", the letters a Russian layout puts on the keys of G and C.
constexpr int kCyrillicPe = 0x041F;
constexpr int kCyrillicEs = 0x0421;

std::int16_t buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return mouse_button::Left;
    case Qt::RightButton:
        return mouse_button::Right;
    case Qt::MiddleButton:
        return mouse_button::Middle;
    default:
        return mouse_button::Other;
    }
}

// The credits box: a locked text box that shows a focus ring while it has the focus,
// as it has at start, so that a keyboard player sees where the keys go from the first key on.
class CreditsBox final : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    void paintEvent(QPaintEvent* event) override {
        QTextEdit::paintEvent(event);
        if (!hasFocus())
            return;
        // A ring 2 pixels wide in the highlight colour just inside the border, clear of the text.
        QPainter painter(viewport());
        fillFrame(painter, viewport()->rect(), 2, palette().color(QPalette::Highlight));
    }
    void focusInEvent(QFocusEvent* event) override {
        QTextEdit::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTextEdit::focusOutEvent(event);
        viewport()->update();
    }
};

void setColors(QWidget* widget, VbColor fore, VbColor back) {
    QPalette pal = widget->palette();
    const QColor text = toQColor(fore, pal);
    const QColor base = toQColor(back, pal);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, base);
    widget->setPalette(pal);
}
} // namespace

MainWindow::MainWindow(RandomSource& random, Dialogs& dialogs, RecordsWindowHolder& records)
    : FormOwner(random, dialogs, static_cast<GameWindows*>(this)), dialogs_(dialogs),
      records_(records) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts::MainCaption);
    resize(kClientWidth, kClientHeight);
    // The window may be made smaller, never larger than designed.
    setMaximumSize(kClientWidth, kClientHeight);
    buildControls();
    form_.state.setObserver(this);

    // The Load event.
    setPicture(loadPicture(texts::PictureFileName));
    form_.dealPiece();
    form_.showPreview();
}

MainWindow::~MainWindow() {
    form_.state.setObserver(nullptr);
}

FormLabel* MainWindow::addLabel(LabelView state, const QRect& geometry, const QFont& font) {
    return new FormLabel(this, state, geometry, font, kCaptionAlignment);
}

void MainWindow::buildControls() {
    setFont(designFont(FontId::Window));
    // Make every control from its design: the two grids, then the table's rows.
    makeGrids();
    for (const ControlSpec& design : mainWindowControls())
        makeControl(design);
    // Connect every event of a control to its handler.
    connectPointer();
    connectFieldKeys();
    // The rest: focus, what a screen reader reads, and the shortcuts.
    orderFocus();
    describeForScreenReaders();
    addShortcuts();
}

void MainWindow::makeGrids() {
    // Each grid holds its cells as a whole, for the keyboard and assistive technology too.
    const GameState& state = form_.state;
    const QFont windowFont = designFont(FontId::Window);
    std::vector<FormLabel*> squares;
    squares.reserve(kSquares);
    for (int i = 0; i < kSquares; ++i)
        squares.push_back(addLabel(state.squareView(i), squareRect(i), windowFont));
    std::vector<FormLabel*> cells;
    cells.reserve(kPreviewCells);
    for (int j = 0; j < kPreviewCells; ++j)
        cells.push_back(
            addLabel(state.view(Control::PreviewCell, j), previewCellRect(j), windowFont));
    field_ = new FormGrid(this, std::move(squares), 10);
    field_->setObjectName(QStringLiteral("Field"));
    previewGrid_ = new FormGrid(this, std::move(cells), 4);
    previewGrid_->setObjectName(QStringLiteral("Preview"));
}

void MainWindow::makeControl(const ControlSpec& design) {
    QWidget* widget = nullptr;
    switch (design.kind) {
    case ControlKind::Label:
        widget = makeLabel(design);
        break;
    case ControlKind::ComboBox:
        widget = levelBox_ = makeComboBox(design);
        break;
    case ControlKind::TextBox:
        widget = creditsBox_ = makeTextBox(design);
        break;
    }
    widget->setObjectName(controlObjectName(design.name, design.index));
    widget->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
    if (design.kind != ControlKind::Label) {
        setColors(widget, design.fore, design.back);
        // Pointer moves over a box belong to the box, not to the window behind it.
        widget->setAttribute(Qt::WA_NoMousePropagation);
    }
    if (!design.toolTip.isEmpty())
        widget->setToolTip(design.toolTip);
}

FormLabel* MainWindow::makeLabel(const ControlSpec& design) {
    const QRect place = twipsRect(design.left, design.top, design.width, design.height);
    const QFont font = designFont(design.font);
    if (!design.bound) // a label the game never changes
        return new FormLabel(this, LabelState{design.back, design.fore, design.caption, true},
                             place, font, kCaptionAlignment);
    FormLabel* label = addLabel(form_.state.view(*design.bound, design.index), place, font);
    labels_.at(std::size_t(labelSlot(*design.bound, design.index))) = label;
    return label;
}

void MainWindow::connectPointer() {
    for (int i = 0; i < kSquares; ++i) {
        const auto index = std::int16_t(i);
        square(i)->onMouseMove = [this, index] { form_.pointerMove(index); };
        square(i)->onMouseDown = [this, index](Qt::MouseButton button) {
            form_.pointerDown(index, buttonNumber(button));
        };
    }
    label(Control::Skip)->onMouseMove = [this] { form_.hoverSkip(); };
    label(Control::Skip)->onClick = [this] { form_.skipPiece(); };
    for (int k = 0; k < kMenuLabels; ++k) {
        const auto index = std::int16_t(k);
        label(Control::Menu, k)->onMouseMove = [this, index] { form_.hoverMenu(index); };
        label(Control::Menu, k)->onClick = [this, index] { form_.menuCommand(index); };
    }
    label(Control::GiveUp)->onMouseMove = [this] { form_.hoverGiveUp(); };
    label(Control::GiveUp)->onClick = [this] { form_.giveUp(); };
    connect(levelBox_, &QComboBox::editTextChanged, this,
            [this](const QString& text) { form_.state.levelText = text; });
    connect(levelBox_, &QComboBox::activated, this, [this] { form_.levelPicked(); });
    onMouseMove = [this] { form_.hoverBackground(); };
}

void MainWindow::connectFieldKeys() {
    // The keys and the pointer move one pointer: the focus mark stands where the game keeps it,
    // which is where the pointer last marked or the keys moved it.
    field_->setFocusPolicy(Qt::TabFocus);
    field_->setMarkSource(&form_.state.focusMark());
    field_->onMarkMoved = [this](int square) { form_.markMove(square); };
    field_->onKeyPress = [this](Qt::MouseButton button) { form_.keyDown(buttonNumber(button)); };
    field_->onNextPlace = [this](bool backwards) { form_.nextPlaceKey(backwards); };
    field_->onFocusTold = [this] { form_.fieldFocused(); };
}

void MainWindow::orderFocus() {
    // The credits box comes first in the tab order and holds the focus at start; the field, the
    // skip and the give-up come after the designed controls.
    FormLabel* skip = label(Control::Skip);
    FormLabel* giveUp = label(Control::GiveUp);
    skip->setFocusPolicy(Qt::TabFocus);
    giveUp->setFocusPolicy(Qt::TabFocus);
    setTabOrder(creditsBox_, levelBox_);
    setTabOrder(levelBox_, field_);
    setTabOrder(field_, skip);
    setTabOrder(skip, giveUp);
    setTabOrder(giveUp, creditsBox_);
    creditsBox_->setFocus();
}

void MainWindow::describeForScreenReaders() {
    // Each square and preview cell by its row, column and what it shows; the counters with their
    // values; the clickable labels as buttons.
    field_->setAccessibleName(texts::FieldName);
    field_->setAccessibleDescription(texts::FieldKeys);
    // A screen reader names an editable box by its label, and the box has none on the window:
    // a label that is never shown gives it the words of its tooltip.
    auto* levelLabel = new QLabel(texts::LevelTip, this);
    levelLabel->setBuddy(levelBox_);
    levelLabel->hide();
    creditsBox_->setAccessibleName(texts::CreditsName);
    previewGrid_->setAccessibleName(texts::PreviewName);
    field_->cellText = [this](int square) {
        const GameState& s = form_.state;
        const QString& shows = !s.squareClosed(square)                 ? texts::SquareOpen
                               : s.squareColor(square) == colors::Blue ? texts::SquareMarked
                                                                       : texts::SquareClosed;
        return texts::CellName.arg(square / 10 + 1).arg(square % 10 + 1).arg(shows);
    };
    previewGrid_->cellText = [this](int cell) {
        const bool piece = form_.state.label(Control::PreviewCell, cell).back == colors::Blue;
        return texts::CellName.arg(cell / 4 + 1)
            .arg(cell % 4 + 1)
            .arg(piece ? texts::PreviewPiece : texts::PreviewEmpty);
    };
    label(Control::SkipsLeft)->setAccessibleNameFormat(texts::SkipsLeftName);
    label(Control::Remaining)->setAccessibleNameFormat(texts::RemainingName);
    label(Control::Skip)->setAccessibleRole(QAccessible::Button);
    label(Control::GiveUp)->setAccessibleRole(QAccessible::Button);
    for (int k = 0; k < kMenuLabels; ++k)
        label(Control::Menu, k)->setAccessibleRole(QAccessible::Button);
    // What each action did, told after it.
    announcer_ = std::make_unique<ScreenReaderAnnouncer>(this);
    form_.setAnnouncer(announcer_.get());
}

void MainWindow::addShortcuts() {
    // The standard game shortcuts run the menu labels' Click, whichever control has the focus.
    const std::pair<QKeySequence, std::int16_t> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_N), kMenuNewGame},
        {QKeySequence(Qt::Key_F1), kMenuHelp},
        {QKeySequence(Qt::CTRL | Qt::Key_H), kMenuRecords},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), kMenuExit},
    };
    for (const auto& [keys, index] : shortcuts) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, k = index] { form_.menuCommand(k); });
        label(Control::Menu, index)
            ->setAccessibleKeyBinding(keys.toString(QKeySequence::NativeText));
    }
    // The field's keys told again, wherever the focus is. Orca leaves F2 alone outside its own
    // learn mode.
    auto* keys = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(keys, &QShortcut::activated, this, [this] { form_.keysKey(); });
    // Skip and give-up by a letter, on the Latin layout and on the Russian one, whose letters on
    // the same keys are others: П stands on the key of G, С on that of C. They run the labels'
    // Click, except while a text is typed into the difficulty box. Where the keymap holds both
    // layouts (us,ru or ru,us), Qt matches a press of the key by its letter in the active layout
    // and by the Latin one as well: both letters of the one shortcut match, and Qt calls that an
    // ambiguous activation. It is the same command either way, so it counts as one activation.
    const std::pair<Control, std::array<int, 2>> letters[] = {
        {Control::Skip, {Qt::Key_G, kCyrillicPe}},
        {Control::GiveUp, {Qt::Key_C, kCyrillicEs}},
    };
    for (const auto& [control, keys] : letters) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys({QKeySequence(keys[0]), QKeySequence(keys[1])});
        connect(shortcut, &QShortcut::activated, label(control), &FormLabel::click);
        connect(shortcut, &QShortcut::activatedAmbiguously, label(control), &FormLabel::click);
        label(control)->setAccessibleKeyBinding(QKeySequence(keys[1]).toString());
    }
}

QComboBox* MainWindow::makeComboBox(const ControlSpec& design) {
    auto* box = new FormComboBox(this);
    box->setFont(designFont(design.font));
    box->addItems({texts::LevelVeryEasy, texts::LevelEasy, texts::LevelHard, texts::LevelVeryHard});
    box->setEditText(design.caption);
    auto* flat = new FlatComboStyle;
    flat->setParent(box);
    box->setStyle(flat);
    // The edit field's own margins narrowed, so that "очень сложно" shows whole in the 85-pixel
    // box: one pixel of space after the border, none before the arrow.
    box->lineEdit()->setTextMargins(-1, 0, -2, 0);
    return box;
}

QTextEdit* MainWindow::makeTextBox(const ControlSpec& design) {
    auto* box = new CreditsBox(this);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    box->setFont(designFont(design.font));
    box->document()->setDocumentMargin(1);
    box->setPlainText(
        QString(design.caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    box->setTextCursor(QTextCursor(box->document()));
    // The three lines always stand in view. The empty line after the last line break makes the
    // text a little taller than the box, and Space, the wheel or the caret would scroll the first
    // line half away: the box has nothing to scroll.
    QScrollBar* bar = box->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int max) {
        if (max != 0)
            bar->setRange(0, 0);
    });
    bar->setRange(0, 0);
    return box;
}

FormLabel* MainWindow::square(int index) const {
    return field_->cell(index);
}

FormLabel* MainWindow::previewCell(int index) const {
    return previewGrid_->cell(index);
}

FormLabel* MainWindow::label(Control control, int index) const {
    // The preview's cells stand in their grid, every other label at its place in the state's list.
    if (control == Control::PreviewCell)
        return previewCell(index);
    return labels_.at(std::size_t(labelSlot(control, index)));
}

QWidget* MainWindow::control(const char* name, int index) const {
    if (std::strcmp(name, "Label1") == 0)
        return square(index);
    if (std::strcmp(name, "Label2") == 0)
        return previewCell(index);
    return findChild<QWidget*>(controlObjectName(name, index), Qt::FindDirectChildrenOnly);
}

void MainWindow::squareChanged(int square) {
    this->square(square)->sync();
}

void MainWindow::labelChanged(Control control, int index) {
    label(control, index)->sync();
}

void MainWindow::focusMarkMoved(int from) {
    field_->markMoved(from);
}

void MainWindow::showRecordsWindow() {
    records_.showRecords();
}

void MainWindow::enterResultOf(double remaining) {
    records_.giveUp(remaining);
}

void MainWindow::closeMainWindow() {
    close();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    // The size hints keep the window from growing under most window managers; where none heeds
    // them (no window manager, a tiling one), the Resize event sets the size back.
    const QSize limited = size().boundedTo(QSize(kClientWidth, kClientHeight));
    if (limited != size())
        resize(limited);
    FormWindow::resizeEvent(event);
}

bool MainWindow::event(QEvent* event) {
    // Where Qt draws the frame itself (Wayland under GNOME's mutter, weston), Qt before 6.8 sends
    // the client area's maximum as the whole window's, and the compositor then holds the window,
    // frame included, to it: the frame's margins go on top. Qt knows them once the window is
    // shown, before the compositor's first answer. Qt 6.8 adds its frame to the maximum itself,
    // so there the game adds nothing. Under X11 the window manager puts its frame around the
    // maximum sent, and where a Wayland compositor draws the frame there are no margins, so there
    // the maximum stays the designed client area.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QEvent::ShowToParent && onWayland()) {
        const QMargins frame = windowHandle()->frameMargins();
        setMaximumSize(kClientWidth + frame.left() + frame.right(),
                       kClientHeight + frame.top() + frame.bottom());
    }
#endif
    return FormWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
    // The window keeps its designed size: it does not stay maximised.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    FormWindow::changeEvent(event);
}

void MainWindow::paintSurface(QPainter& painter) {
    // The frame lines along the outer borders of the field, seen where edge squares are open.
    painter.setPen(toQColor(colors::SystemWindowText, palette()));
    const int a = twips(210);
    const int b = twips(3360);
    painter.drawLine(a, a, b, a);
    painter.drawLine(b, b, b, a);
    painter.drawLine(a, a, a, b);
    painter.drawLine(a, b, b, b);
}

} // namespace vuklan
