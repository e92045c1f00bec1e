// Ids for the test.
enum : int {
    CM_X = 7,
    CM_Y = 0x10,
};
