# An allocation is imported by "<organization_id>/<project_id>/<dimension>".
terraform import velmora_quota_allocation.example o-1a2b3c4d/p-5e6f7a8b/compute.vcpus
