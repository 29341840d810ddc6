/*
 * Puts the rows computed by the picker model into the combo box and sends the user's picks back to
 * that model. When the selection, the catalog or the settings signal a change, the values are
 * computed again, and the bound callbacks refill the list or move the current index. m_items runs
 * parallel to the combo box indices, so whatever adds a row must add an entry there too. Painting
 * and hovering both rely on shownText(), so they agree on whether the name is cut.
 */
#include "UI/ModelPicker.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"

#include <QHelpEvent>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>

namespace pm {

namespace {

// Enough of a model's name to tell it apart before the cut.
constexpr int kLeastCharacters = 12;

} // namespace

ModelPicker::ModelPicker(const QString& title, ModelPickerModel::Options options, ModelCatalog& catalog,
                         AppSettings& settings, std::function<bool()> signedIn, QWidget* parent)
    : ModelPicker(title, std::move(options), catalog, settings, std::move(signedIn), std::nullopt, parent)
{
}

// m_values is declared after the model and m_items, which its callbacks use, so it is built after
// them and destroyed before them.
ModelPicker::ModelPicker(const QString& title, ModelPickerModel::Options options, ModelCatalog& catalog,
                         AppSettings& settings, std::function<bool()> signedIn,
                         std::optional<ModelBrowser::Services> browserServices, QWidget* parent)
    : QComboBox(parent)
    , m_title(title)
    , m_catalog(catalog)
    , m_settings(settings)
    , m_model(std::move(options), catalog, settings, std::move(signedIn))
    , m_browserServices(std::move(browserServices))
    , m_values([this] { return values(m_model); })
{
    setAccessibleName(title);
    // activated comes from the user's picks and not from setCurrentIndex(), so refilling the list
    // never writes a selection.
    connect(this, &QComboBox::activated, this, &ModelPicker::activate);
    connect(&m_model, &ModelPickerModel::browserRequested, this, &ModelPicker::openBrowser);
    m_values.follow(&m_model, &ModelPickerModel::selectionChanged);
    m_values.follow(&catalog, &ModelCatalog::listsChanged);
    m_values.follow(&settings, &AppSettings::changed);
    m_values.bind(this, &Values::rows, [this](const QList<ModelPickerModel::Row>& rows) { showRows(rows); });
    m_values.bind(this, &Values::current, [this](const ModelPickerModel::Item& current) { showCurrent(current); });
}

// Both values come from one list of sections, because an item's section index means something only
// within the list it was made from.
ModelPicker::Values ModelPicker::values(const ModelPickerModel& model)
{
    const QList<ModelPickerModel::MenuSection> sections = model.sections();
    return {model.rows(sections), model.currentItem(sections)};
}

void ModelPicker::showRows(const QList<ModelPickerModel::Row>& rows)
{
    // clear() and the first addItem() both change the current index; listeners would otherwise see
    // these passing states.
    const QSignalBlocker quiet(this);
    clear();
    m_items.clear();
    // ModelPicker::model() hides the base class's method, hence the qualified call. A combo box
    // holds a QStandardItemModel unless given another.
    auto* items = qobject_cast<QStandardItemModel*>(QComboBox::model());
    for (const ModelPickerModel::Row& row : rows) {
        switch (row.kind) {
        case ModelPickerModel::Row::Kind::separator:
            // A separator takes up an index like any other row, so it gets an empty entry in
            // m_items.
            insertSeparator(count());
            m_items.append(std::nullopt);
            break;
        case ModelPickerModel::Row::Kind::header:
            addItem(row.text);
            items->item(count() - 1)->setEnabled(false);
            m_items.append(std::nullopt);
            break;
        case ModelPickerModel::Row::Kind::item:
            addItem(row.text);
            m_items.append(row.item);
            break;
        }
    }
    // Refilling loses the current index, so it is set again even when the chosen model is the same
    // as before.
    showCurrent(shown().current);
}

void ModelPicker::showCurrent(const ModelPickerModel::Item& current)
{
    const QSignalBlocker quiet(this);
    // Items compare by kind, choice and section, so a model listed under two titles matches just
    // the row of its own section. An item without a row leaves the index as it was.
    const qsizetype index = m_items.indexOf(current);
    if (index >= 0)
        setCurrentIndex(int(index));
}

QString ModelPicker::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label is drawn one pixel in from each side of the field, after the row's icon.
    field.adjust(1, 0, -1, 0);
    // A 16 pixel wide icon moves the text's left edge by 20 pixels.
    if (!option.currentIcon.isNull())
        field.setLeft(field.left() + option.iconSize.width() + 4);
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width());
}

QString ModelPicker::hoverText() const
{
    if (shownText() == currentText())
        return toolTip();
    return toolTip().isEmpty() ? currentText() : currentText() + QLatin1Char('\n') + toolTip();
}

QSize ModelPicker::minimumSizeHint() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Room for twelve "x" plus the style's frame. If the full hint is 300 wide and this is 140,
    // the result is 140; a full hint of 90 stays 90, so short menus aren't widened.
    const QSize least = style()->sizeFromContents(
        QStyle::CT_ComboBox, &option,
        QSize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * kLeastCharacters, fontMetrics().height()), this);
    const QSize whole = QComboBox::minimumSizeHint();
    return {std::min(whole.width(), least.width()), whole.height()};
}

bool ModelPicker::event(QEvent* event)
{
    // The tip is worked out at the moment of hovering, since whether the name is cut depends on
    // the current width.
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hoverText(), this);
        return true;
    }
    return QComboBox::event(event);
}

void ModelPicker::paintEvent(QPaintEvent*)
{
    // As the combo box paints itself, with the text cut to the field rather than clipped.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Only the style option gets the cut text; currentText() stays whole for hoverText() to
    // compare with.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ModelPicker::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    m_model.appeared();
    // As it appears, from what the model reads now.
    m_values.update();
}

void ModelPicker::activate(int index)
{
    // Headers and separators have no item, so activating one does nothing.
    if (index < 0 || index >= m_items.size() || !m_items[index])
        return;
    // A copy, not a reference: choosing can lead to showRows(), which clears m_items.
    const ModelPickerModel::Item item = *m_items[index];
    m_model.choose(item);
    m_values.update();
    // The browse row changes nothing: show the selection again.
    showCurrent(shown().current);
}

void ModelPicker::openBrowser(const ModelPickerModel::BrowserRequest& request)
{
    // The standard services are made at the first opening and kept for later ones.
    if (!m_browserServices)
        m_browserServices = ModelBrowser::Services::standard();
    auto* browser = new ModelBrowser(request.capability, request.current, m_settings, request.title,
                                     request.chooseTitle, m_catalog, *m_browserServices, window());
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed. Its
    // choice goes to the model, whose selectionChanged brings it back to this menu.
    browser->setAttribute(Qt::WA_DeleteOnClose);
    connect(browser, &ModelBrowser::modelChosen, &m_model, &ModelPickerModel::chooseFromBrowser);
    connect(browser, &ModelBrowser::setUpModelRequested, this, &ModelPicker::setUpModelRequested);
    browser->open();
    m_model.browserAppeared();
}

} // namespace pm
