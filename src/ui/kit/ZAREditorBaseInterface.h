#pragma once

// What the kit asks of the editor window that encloses a component: the UI scale by which the editor
// draws its whole base-size content. The kit finds it among a component's parents by dynamic type,
// so it never includes the editor's own floor.
class ZAREditorBaseInterface
{
public:
    virtual ~ZAREditorBaseInterface() = default;

    virtual double getScaleFactor() = 0;
};
