# An install default is imported by "<dimension>".
terraform import velmora_quota_default.example compute.instances.count
