# A flow log is imported by "<project_id>/<id>".
terraform import velmora_flow_log.example p-web/fl-8d9e0f1a
