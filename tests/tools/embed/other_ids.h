// Another value for CM_X.
constexpr int CM_X = 8;
