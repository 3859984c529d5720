// The page-edit page's check boxes as data: which display option each one
// stands for, its text id, the group box it sits in and, for the camera
// controls, the camera capability that enables it.
#pragma once

#include "camera/CameraInfo.h"
#include "foundation/SettingGroups.h"

struct PageEditOption
{
    const char *objectName;
    DisplayOptionProperty property;
    const char *textId;
    const char *groupName;                  // object name of the group box
    bool (*supported)(const CameraInfo &);  // null: always enabled
};

// In the order the page shows them, group by group.
extern const PageEditOption PageEditOptions[];
extern const int PageEditOptionCount;

// The groups the main window may withhold, in page order, with their title ids.
struct PageEditGroup
{
    const char *objectName;
    const char *layoutName;
    const char *titleId;
};
extern const PageEditGroup PageEditGroups[];
extern const int PageEditGroupCount;
