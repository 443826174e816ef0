# An override is imported by "<project_id>/<dimension>".
terraform import velmora_quota_override.example p-web/compute.vcpus
