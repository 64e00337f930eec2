/*
 * Turns a job's status and path buffer into text views without copying.
 */
#include "ui/jobs/job_record.h"

#include <string>

namespace quillon {

std::u16string_view StatusText(JobStatus status) {
    switch (status) {
    case JOB_WAITING: return u"等待";
    case JOB_CONVERTING: return u"正在转码";
    case JOB_DONE: return u"完成";
    case JOB_FAILED: return u"转码失败";
    }
    return {};
}

std::u16string_view PathOf(const JobRecord& record) {
    // With no terminator, find returns null and the view spans all 512 units.
    const char16_t* end = std::char_traits<char16_t>::find(record.path, JOB_PATH_CAPACITY, u'\0');
    return {record.path, end ? std::size_t(end - record.path) : JOB_PATH_CAPACITY};
}

}  // namespace quillon
