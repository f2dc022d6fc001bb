// Compiled with the include paths of the whole core stack.  The core is
// standard C++ only; a Qt header reachable from here means a core layer
// picked up Qt.
#if __has_include(<QtCore/qglobal.h>) || __has_include(<qglobal.h>) || __has_include(<QObject>)
#error "A Qt include path reached the Qt-free core"
#endif
int qv_core_has_no_qt = 0;
