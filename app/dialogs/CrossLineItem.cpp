// CrossLineItem: bounds of the tone-curve editor's cross-hair.
#include "dialogs/CrossLineItem.h"

CrossLineItem::~CrossLineItem() = default;

QRectF CrossLineItem::boundingRect() const { return QRectF(0, 0, 255, 255); }
