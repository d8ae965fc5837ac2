#pragma once
// The display switches of a model view. Every view owns one set; the set of
// the view being drawn is the active one (mp_Active), which the records read
// while they draw themselves. This base keeps the two general switches -
// model items and rebar texts, each shown or hidden as a whole - with their
// profile storage, their dialog rows and the user's quick switching (a key
// that hides or shows all items or all rebar texts at once). The structure
// library derives the switches of its member kinds from it.
#include "CObject.h"

class CVORN_DLGx;

class CVORN_DisplayOption : public CObject {
    DECLARE_DYNCREATE(CVORN_DisplayOption)

public:
    CVORN_DisplayOption() = default;
    // A set that goes away stops being the active one.
    ~CVORN_DisplayOption() override;

    // A new set of the same class holding the same switches; the caller owns
    // it.
    virtual CVORN_DisplayOption* duplicate();
    // Takes every switch of other (the parts both classes have).
    virtual void copy(CVORN_DisplayOption* other);
    // Mode 0 loads, 1 saves the switches under section of the application
    // profile ("%ld", default 1 each); other modes do nothing. 1, or 0 when a
    // save failed.
    virtual long profile_io(const char* section, long mode);
    // Adds the general switches' rows: group "0. 顯示", check boxes
    // "0.1 顯示物件" and "0.2 顯示配筋". Answers the number of rows added.
    virtual long edit_ui(CVORN_DLGx* dlg);
    // Flip the general switches.
    virtual void switch_item_display();
    virtual void switch_rebar_display();

    int inq_item_display() const { return mb_Item_Display; }
    int inq_rebar_display() const { return mb_Rebar_Display; }

    // The set of the view being drawn; null when no view draws.
    static CVORN_DisplayOption* mp_Active;

protected:
    // Copying goes through copy(), which knows the class of the other set.
    CVORN_DisplayOption(const CVORN_DisplayOption&) = default;
    CVORN_DisplayOption& operator=(const CVORN_DisplayOption&) = default;

private:
    int mb_Item_Display = 1;
    int mb_Rebar_Display = 1;
};
