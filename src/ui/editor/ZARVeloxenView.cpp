#include "ui/editor/ZARVeloxenView.h"

ZARVeloxenView::ZARVeloxenView (ZARProcessorInterface* processorInterface)
    : ZARComponent (processorInterface)
{
}
