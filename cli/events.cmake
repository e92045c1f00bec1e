# noxsky events: what happens in the sky over a span of days, from the precise model.
target_sources(noxsky_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/events.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/clock_text.cpp)
